/*
 * Tests the builders that hand a patient to imaging programs: program path quoting, VixWin and
 * switch command lines, the linkage XML, Sidexis binary records, the CliniView ini section and
 * default program paths. Command lines are checked as exact text and also split back with a
 * Windows-style splitter, so each value must come back whole as one argument. Sidexis records go
 * through a code-page converter passed in, here one byte per character, which fixes the offsets
 * the tests read.
 */
#include "handoff/handoff_formats.h"

#include <gtest/gtest.h>

#include <algorithm>

#include <string>
#include <vector>

#include "text/text.h"
#include "handoff/web_link_format.h"
#include "tests/core/argv_split.h"

namespace vorbel {
namespace {

using Bytes = std::vector<uint8_t>;
using namespace std::string_literals;

// Keeps every byte, embedded zeros included: with the s suffix "A\0"s is two bytes, so field
// terminators survive into the expected record.
Bytes B(const std::string& s) { return Bytes(s.begin(), s.end()); }

// The few characters of OEM code page 850 the tests use; anything else is "?".
std::string FakeOem850(std::u16string_view text) {
    // One output byte per UTF-16 unit, so a field's byte length equals its unit count; any
    // non-ASCII unit but É and é, such as U+0100, becomes "?".
    std::string out;
    for (char16_t c : text) {
        if (c < 0x80) out += static_cast<char>(c);
        else if (c == u'É') out += '\x90';  // É
        else if (c == u'é') out += '\x82';  // é
        else out += '?';
    }
    return out;
}

// --- Program path ---

struct PathCase {
    std::u16string program;
    // Whether the whole program string is taken to name an existing file; the cases show quotes
    // are added only when it is true.
    bool namesExistingFile;
    std::u16string quoted;
    // The folder up to and including its last backslash, surrounding quotes dropped; empty for a
    // bare file name.
    std::u16string folder;
};

class ProgramPathTest : public ::testing::TestWithParam<PathCase> {};

// A blank means a space or a tab: the tab case is quoted like the space case, while the CliniView
// path with the flag false goes unquoted, so the flag decides, not the blank.
TEST_P(ProgramPathTest, QuotedOnlyWhenAFileNamedWholeHoldsABlankAndFolderIgnoresQuotes) {
    const PathCase& c = GetParam();
    EXPECT_EQ(QuotedProgramPath(c.program, c.namesExistingFile), c.quoted) << ToUtf8(c.program);
    EXPECT_EQ(ProgramFolder(c.program), c.folder) << ToUtf8(c.program);
}

INSTANTIATE_TEST_SUITE_P(
    All, ProgramPathTest,
    ::testing::Values(PathCase{u"C:\\vixwin\\vixwin.exe", true, u"C:\\vixwin\\vixwin.exe", u"C:\\vixwin\\"},
                      PathCase{u"C:\\Program Files\\CliniView\\CliniView.exe", true,
                               u"\"C:\\Program Files\\CliniView\\CliniView.exe\"", u"C:\\Program Files\\CliniView\\"},
                      PathCase{u"\"C:\\Program Files\\X\\x.exe\"", false, u"\"C:\\Program Files\\X\\x.exe\"",
                               u"C:\\Program Files\\X\\"},
                      PathCase{u"C:\\a\tb\\x.exe", true, u"\"C:\\a\tb\\x.exe\"", u"C:\\a\tb\\"},
                      // A program followed by its own arguments names no file as a whole: it goes as written.
                      PathCase{u"C:\\Sidexis\\sidexis.exe /NOSPLASH", false, u"C:\\Sidexis\\sidexis.exe /NOSPLASH",
                               u"C:\\Sidexis\\"},
                      PathCase{u"C:\\Program Files\\CliniView\\CliniView.exe", false,
                               u"C:\\Program Files\\CliniView\\CliniView.exe", u"C:\\Program Files\\CliniView\\"},
                      PathCase{u"imaging.exe", true, u"imaging.exe", u""}, PathCase{u"", false, u"", u""}));

// --- VixWin ---

struct VixWinCase {
    // The program as given, quoted or not; root is the images root the patient folder goes under.
    std::u16string program, root;
    PatientRecord patient;
    std::u16string folder, commandLine;
};

class VixWinTest : public ::testing::TestWithParam<VixWinCase> {};

// A value as VixWin reads it back: a quote as an apostrophe and, in a name, spaces and line
// breaks as "_".
std::u16string AsVixWinReadsIt(std::u16string_view value, bool name = true) {
    // Mirrors the substitutions the launch builder makes, so split-back arguments compare with raw
    // patient values; with name false only quotes change, as in the folder. "O\"BRIEN -P" reads
    // back as "O'BRIEN_-P".
    std::u16string out(value);
    for (char16_t& c : out) c = name && (c == u' ' || c == u'\r' || c == u'\n') ? u'_' : c == u'"' ? u'\'' : c;
    return out;
}

TEST_P(VixWinTest, FolderAndCommandLine) {
    const VixWinCase& c = GetParam();
    const VixWinLaunch launch = BuildVixWinLaunch(c.program, c.root, c.patient);
    EXPECT_EQ(ToUtf8(launch.patientFolder), ToUtf8(c.folder));
    EXPECT_EQ(ToUtf8(launch.commandLine), ToUtf8(c.commandLine));
    // Whatever the values hold, each stays inside its argument.
    const std::vector<std::u16string> expected = {
        test::SplitWindowsCommandLine(c.program).front(),
        u"-I",
        AsVixWinReadsIt(c.patient.chartNumber),
        u"-N",
        AsVixWinReadsIt(c.patient.lastName) + u'^' + AsVixWinReadsIt(c.patient.firstName),
        u"-P",
        AsVixWinReadsIt(c.folder, false)};
    // The expected first argument is the program split on its own, without its quotes, so a quoted
    // program still matches; -N joins last and first name with "^".
    EXPECT_EQ(test::SplitWindowsCommandLine(launch.commandLine), expected) << ToUtf8(launch.commandLine);
}

// The folder's last part is the chart number with spaces and line breaks as "_", padded with
// leading zeros to six characters and never cut: "42" gives "000042", "12 3" gives "0012_3",
// "1234567" stays whole. A tab is kept, so that folder goes in quotes; empty names still give "-N
// ^".
INSTANTIATE_TEST_SUITE_P(
    All, VixWinTest,
    ::testing::Values(VixWinCase{u"C:\\vixwin\\vixwin.exe",
                                 u"C:\\Vximages",
                                 {u"42", u"DUPONT", u"JEAN MARIE"},
                                 u"C:\\Vximages\\000042",
                                 u"C:\\vixwin\\vixwin.exe -I 42 -N DUPONT^JEAN_MARIE -P C:\\Vximages\\000042"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"123", u"A", u"B"},
                                 u"D:\\img\\000123",
                                 u"C:\\v.exe -I 123 -N A^B -P D:\\img\\000123"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"1234567", u"A", u"B"},
                                 u"D:\\img\\1234567",
                                 u"C:\\v.exe -I 1234567 -N A^B -P D:\\img\\1234567"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"123456", u"A", u"B"},
                                 u"D:\\img\\123456",
                                 u"C:\\v.exe -I 123456 -N A^B -P D:\\img\\123456"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"12 3", u"DE LA TOUR", u"ÉLISE"},
                                 u"D:\\img\\0012_3",
                                 u"C:\\v.exe -I 12_3 -N DE_LA_TOUR^ÉLISE -P D:\\img\\0012_3"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"1\r\n2", u"A\nB", u"C\rD"},
                                 u"D:\\img\\001__2",
                                 u"C:\\v.exe -I 1__2 -N A_B^C_D -P D:\\img\\001__2"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"A B", u"", u""},
                                 u"D:\\img\\000A_B",
                                 u"C:\\v.exe -I A_B -N ^ -P D:\\img\\000A_B"},
                      VixWinCase{u"\"C:\\Program Files\\VixWin\\vixwin.exe\"",
                                 u"C:\\Vximages",
                                 {u"7", u"X", u"Y"},
                                 u"C:\\Vximages\\000007",
                                 u"\"C:\\Program Files\\VixWin\\vixwin.exe\" -I 7 -N X^Y -P C:\\Vximages\\000007"},
                      // A quote or a blank other than a space could end an argument or add one: a
                      // quote goes as an apostrophe, a tab in quotes, a backslash before such a
                      // closing quote doubled; a trailing backslash outside quotes stays single.
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"42", u"O\"BRIEN -P C:\\x", u"ANN\" \""},
                                 u"D:\\img\\000042",
                                 u"C:\\v.exe -I 42 -N O'BRIEN_-P_C:\\x^ANN'_' -P D:\\img\\000042"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"42", u"DE\tLA", u"JEAN\\"},
                                 u"D:\\img\\000042",
                                 u"C:\\v.exe -I 42 -N \"DE\tLA\"^JEAN\\ -P D:\\img\\000042"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"42", u"A", u"J\tP\\"},
                                 u"D:\\img\\000042",
                                 u"C:\\v.exe -I 42 -N A^\"J\tP\\\\\" -P D:\\img\\000042"},
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\img",
                                 {u"4\t2", u"A", u"B"},
                                 u"D:\\img\\0004\t2",
                                 u"C:\\v.exe -I \"4\t2\" -N A^B -P \"D:\\img\\0004\t2\""},
                      // The folder is one argument, even under an images root with a blank.
                      VixWinCase{u"C:\\v.exe",
                                 u"D:\\Radio X",
                                 {u"42", u"A", u"B"},
                                 u"D:\\Radio X\\000042",
                                 u"C:\\v.exe -I 42 -N A^B -P \"D:\\Radio X\\000042\""}));

// --- Switch arguments ---

TEST(SwitchCommandLine, PlainValuesAsBefore) {
    // Each value goes in quotes right after its switch; the program goes as passed.
    EXPECT_EQ(BuildSwitchCommandLine(u"C:\\img\\x.exe", {u"1234", u"DUPONT", u"JEAN"}),
              u"C:\\img\\x.exe /ID:\"1234\" /LN:\"DUPONT\" /N:\"JEAN\"");
}

struct SwitchCase {
    PatientRecord patient;
    std::u16string commandLine;  // empty: only the read-back is checked
};

class SwitchArgumentTest : public ::testing::TestWithParam<SwitchCase> {};

TEST_P(SwitchArgumentTest, EachValueReadsBackWholeAsOneArgument) {
    const SwitchCase& c = GetParam();
    const std::u16string program = u"C:\\Program Files\\Img\\img.exe";
    // The program holds a blank and is declared an existing file, so it arrives quoted, as the
    // exact lines show.
    const std::u16string cmd = BuildSwitchCommandLine(QuotedProgramPath(program, true), c.patient);
    if (!c.commandLine.empty()) {
        EXPECT_EQ(ToUtf8(cmd), ToUtf8(c.commandLine));
    }
    // Read back, each switch must carry its value exactly, whatever quotes and backslashes it
    // holds, so a value can neither close its argument nor add a switch such as a second /ID.
    const std::vector<std::u16string> expected = {program, u"/ID:" + c.patient.chartNumber,
                                                  u"/LN:" + c.patient.lastName, u"/N:" + c.patient.firstName};
    EXPECT_EQ(test::SplitWindowsCommandLine(cmd), expected) << ToUtf8(cmd);
}

// A quote becomes \" as in O\"BRIEN; backslashes before the closing quote are doubled, so "C:\"
// ends in four; backslashes before an inner quote are doubled and the quote escaped. Cases with an
// empty expected line are checked only by reading back.
INSTANTIATE_TEST_SUITE_P(
    All, SwitchArgumentTest,
    ::testing::Values(SwitchCase{{u"12", u"O\"BRIEN", u"ANN"},
                                 u"\"C:\\Program Files\\Img\\img.exe\" /ID:\"12\" /LN:\"O\\\"BRIEN\" /N:\"ANN\""},
                      SwitchCase{{u"12", u"C:\\", u"ANN"},
                                 u"\"C:\\Program Files\\Img\\img.exe\" /ID:\"12\" /LN:\"C:\\\\\" /N:\"ANN\""},
                      SwitchCase{{u"12", u"a\\\"b", u"a\\b"},
                                 u"\"C:\\Program Files\\Img\\img.exe\" /ID:\"12\" /LN:\"a\\\\\\\"b\" /N:\"a\\b\""},
                      SwitchCase{{u"12\" /ID:\"99", u"X", u"Y"}, u""},
                      SwitchCase{{u"1", u"\" /N:\"EVIL", u"\\\\"}, u""}, SwitchCase{{u"", u"", u""}, u""},
                      SwitchCase{{u"1", u"DE LA TOUR", u"\tÉLISE\\\\\""}, u""}));

TEST(VixWinFolder, AChartNumberThatWouldLeaveTheImagesRootIsRecognised) {
    // Either slash, a drive prefix even without a backslash, a share start and any "..", even
    // inside "12..3", take the folder out of the root.
    for (const char16_t* chart : {u"..\\..\\Windows", u"a/b", u"C:x", u"\\\\server\\share", u"12..3", u".."}) {
        EXPECT_TRUE(ChartNumberLeavesImagesRoot(chart)) << ToUtf8(chart);
    }
    // A single dot, a blank or an empty chart number stays inside.
    for (const char16_t* chart : {u"42", u"A_B", u"1.2", u".5", u"12 3", u""}) {
        EXPECT_FALSE(ChartNumberLeavesImagesRoot(chart)) << ToUtf8(chart);
    }
}

// --- Linkage XML ---

TEST(LinkageXml, LinesEndInCrLfWithDateAndGender) {
    // The date's fields go day, month, year, day and month on two digits; sex 0 gives Male. Every
    // line, the last too, ends in CR LF.
    const std::u16string xml = BuildLinkageXml({u"7", u"DUPONT", u"ÉLISE"}, CalendarDate{5, 3, 1970}, 0);
    EXPECT_EQ(ToUtf8(xml),
              "<?xml version=\"1.0\" encoding=\"UTF-16\" standalone=\"yes\"?>\r\n"
              "<LinkageParameter>\r\n"
              "<Patient LastName=\"DUPONT\" FirstName=\"\xc3\x89LISE\" ChartNumber=\"7\">\r\n"
              "<Birthday>05/03/1970</Birthday>\r\n"
              "<Gender>Male</Gender>\r\n"
              "</Patient>\r\n"
              "</LinkageParameter>\r\n");
}

TEST(LinkageXml, UnknownDateAndSexStayEmptyAndAnyOtherSexIsFemale) {
    // With no date and no sex both elements are still written, empty; sex 2 gives Female.
    const std::u16string unknown = BuildLinkageXml({u"7", u"A", u"B"}, std::nullopt, std::nullopt);
    EXPECT_NE(unknown.find(u"<Birthday></Birthday>\r\n<Gender></Gender>\r\n"), std::u16string::npos);
    const std::u16string female = BuildLinkageXml({u"7", u"A", u"B"}, CalendarDate{31, 12, 2001}, 2);
    EXPECT_NE(female.find(u"<Birthday>31/12/2001</Birthday>\r\n<Gender>Female</Gender>\r\n"), std::u16string::npos);
}

TEST(LinkageXml, ValuesAreEscaped) {
    const std::u16string xml =
        BuildLinkageXml({u"1\"2", u"O'BRIEN & <SON>", u"A\tB\r\nC\x01\xD800"}, std::nullopt, std::nullopt);
    // The five XML special characters become entities, a tab &#9;, CR and LF one space each ("B
    // C" has two), and both 0x01 and the lone surrogate D800 become U+FFFD.
    EXPECT_NE(xml.find(u"<Patient LastName=\"O&apos;BRIEN &amp; &lt;SON&gt;\" "
                       u"FirstName=\"A&#9;B  C\uFFFD\uFFFD\" ChartNumber=\"1&quot;2\">\r\n"),
              std::u16string::npos)
        << ToUtf8(xml);
}

TEST(LinkageXml, PairedSurrogatesPassThrough) {
    // A valid surrogate pair is kept as it stands, unlike the lone surrogate above.
    const std::u16string xml = BuildLinkageXml({u"1", u"\U0001F600", u"B"}, std::nullopt, std::nullopt);
    EXPECT_NE(xml.find(u"LastName=\"\U0001F600\""), std::u16string::npos);
}

TEST(LinkageXml, FileBytesAreUtf16LeAfterTheByteOrderMark) {
    // Byte order mark first, then each UTF-16 unit low byte first, with no terminator.
    EXPECT_EQ(Utf16LeWithBom(u"<É€"), (Bytes{0xFF, 0xFE, 0x3C, 0x00, 0xC9, 0x00, 0xAC, 0x20}));
}

// --- Sidexis records ---

SidexisPatient Example() {
    // The reference patient the record tests change one field at a time; its clock fills the A
    // record's date and time fields.
    SidexisPatient p;
    p.patient = {u"7", u"ÉLÉ", u"Ana"};
    p.birthDate = CalendarDate{5, 3, 1970};
    p.stationName = u"CAB1";
    p.now = {{9, 1, 2024}, 8, 5, 3};
    return p;
}

TEST(SidexisRecords, NRecordOfTheReferenceExampleByteForByte) {
    const Bytes expected = {0x3A, 0x00, 0x4E, 0x00, 0x90, 0x4C, 0x90, 0x00, 0x41, 0x6E, 0x61, 0x00, 0x30, 0x35, 0x2E,
                            0x30, 0x33, 0x2E, 0x31, 0x39, 0x37, 0x30, 0x00, 0x37, 0x00, 0x4D, 0x00, 0x20, 0x00, 0x5C,
                            0x5C, 0x43, 0x41, 0x42, 0x31, 0x5C, 0x53, 0x44, 0x58, 0x4C, 0x69, 0x6E, 0x6B, 0x00, 0x5C,
                            0x5C, 0x2A, 0x5C, 0x53, 0x49, 0x44, 0x45, 0x58, 0x49, 0x53, 0x00, 0x0D, 0x0A};
    ASSERT_EQ(expected.size(), 58u);
    EXPECT_EQ(BuildSidexisNRecord(Example(), FakeOem850), expected);
}

TEST(SidexisRecords, ARecordCarriesStationDateAndTime) {
    // Fields in order, each ended by a zero: two size bytes, "A", last and first name, birth date
    // with dots, chart number, station, the clock's date and time, then two share paths, the first
    // built from the station; CR LF ends the record.
    const Bytes expected =
        B("\x4F\x00"
          "A\0"s
          "\x90L\x90\0"s
          "Ana\0"s
          "05.03.1970\0"s
          "7\0"s
          "CAB1\0"s
          "09.01.2024\0"s
          "08:05:03\0"s
          "\\\\CAB1\\SDXLink\0"s
          "\\\\*\\SIDEXIS\0"s
          "\r\n");
    // The first two bytes hold the record's own size, low byte first: here 0x4F, 79 bytes.
    ASSERT_EQ(expected.size(), 0x4Fu);
    EXPECT_EQ(BuildSidexisARecord(Example(), FakeOem850), expected);
}

TEST(SidexisRecords, KnownFemaleExtraTextAndUnknownBirthDate) {
    SidexisPatient p = Example();
    // Sex 1 gives "F"; the extra text is written as given, its spaces kept.
    p.sex = 1;
    p.extraText = u" note ";
    p.birthDate.reset();
    const Bytes n = *BuildSidexisNRecord(p, FakeOem850);
    const Bytes expectedTail =
        B("\x90L\x90\0"s
          "Ana\0"s
          "\0"s
          "7\0"s
          "F\0"s
          " note \0"s);
    // Offset 4 is where the last name starts, after the four-byte head; the missing birth date
    // leaves a single zero.
    EXPECT_TRUE(std::equal(expectedTail.begin(), expectedTail.end(), n.begin() + 4));
    const Bytes a = *BuildSidexisARecord(p, FakeOem850);
    // Here the names end at offset 12, where the empty date's zero sits, followed by "7\0" and the
    // station's first letter.
    EXPECT_EQ(Bytes(a.begin() + 12, a.begin() + 16), B("\0"s
                                                       "7\0"s
                                                       "C"))
        << "empty birth date field";
    p.sex = 0;
    // Offset 15 holds the sex: 4 head bytes, 4 and 4 for the names, 1 for the empty date, 2 for
    // the chart number.
    EXPECT_EQ((*BuildSidexisNRecord(p, FakeOem850))[15], 'M');
}

TEST(SidexisRecords, NamesAreCutAtTheirFirstZeroByteAnd255Bytes) {
    SidexisPatient p = Example();
    p.patient.lastName = std::u16string(300, u'é');
    p.patient.firstName = u"Ana";
    const Bytes n =
        *BuildSidexisNRecord(p, [](std::u16string_view t) { return t == u"Ana" ? "An\0a"s : FakeOem850(t); });
    EXPECT_EQ(Bytes(n.begin() + 4, n.begin() + 4 + 255), Bytes(255, 0x82));
    // The first name stops at the converter output's first zero: "An\0a" gives "An" and its
    // terminator.
    EXPECT_EQ(Bytes(n.begin() + 259, n.begin() + 263), B("\0An\0"s));
    // The 58 reference bytes, less 3 for each original name, plus 255 for the cut last name and 2
    // for "An".
    EXPECT_EQ(n.size(), 58u - 3 + 255 - 3 + 2);
}

TEST(SidexisRecords, UnitsBeyondOneByteNeverSplitOrChangeAField) {
    SidexisPatient p = Example();
    p.patient.chartNumber = u"7\u0100\u0141";  // low bytes 00 and 41 ("A")
    const Bytes n = *BuildSidexisNRecord(p, FakeOem850);
    // Offset 23 follows the head, both names and the 11-byte date; each unit beyond one byte comes
    // out "?", so no stray zero ends the chart number early.
    EXPECT_EQ(Bytes(n.begin() + 23, n.begin() + 27), B("7??\0"s));
}

TEST(SidexisRecords, RefusedBeyondWhatTheLengthCanCount) {
    SidexisPatient p = Example();
    const size_t base = BuildSidexisNRecord(p, FakeOem850)->size() - 1;  // without the extra text's space
    // Sized so the record reaches exactly 65535 bytes, the most its two size bytes can count.
    p.extraText = std::u16string(kSidexisRecordLimit - base, u'x');
    const auto fits = BuildSidexisNRecord(p, FakeOem850);
    ASSERT_TRUE(fits.has_value());
    EXPECT_EQ(fits->size(), 65535u);
    EXPECT_EQ((*fits)[0], 0xFF);
    EXPECT_EQ((*fits)[1], 0xFF);
    p.extraText += u'x';
    // One unit more and the record is refused rather than cut.
    EXPECT_FALSE(BuildSidexisNRecord(p, FakeOem850).has_value());
    p.extraText.clear();
    p.stationName = std::u16string(40000, u'S');  // three times in the A record
    // A 40000-unit station appears three times in the A record, past the limit, so that record is
    // refused too.
    EXPECT_FALSE(BuildSidexisARecord(p, FakeOem850).has_value());
}

// --- CliniView ini section ---

std::u16string Lines(std::initializer_list<const char16_t*> lines) {
    // Each line ended by a zero and the whole block by one more, the form in which an ini section
    // is read and written whole.
    std::u16string block;
    for (const char16_t* l : lines) block.append(l).push_back(u'\0');
    block.push_back(u'\0');
    return block;
}

TEST(CliniViewSection, FiveEntriesInOrderOrReplacedInTheirPlaceWithOtherLinesKept) {
    const PatientRecord patient{u"42", u"DE LA TOUR", u"ÉLISE"};
    EXPECT_EQ(BuildCliniViewSection(u"", patient),
              Lines({u"USE_PRACTICE_MANAGEMENT=1", u"CLEAR_PRACTICE_MANAGEMENT_AUTOMATICALLY=1", u"PATID=42",
                     u"PATLNAME=DE LA TOUR", u"PATFNAME=ÉLISE"}));
    // Keys match case-insensitively: "PatLName=OLD" is replaced in place, the first PATID takes
    // the new value and the duplicate "PATID=8" is dropped; other lines keep their order, and
    // missing entries follow at the end in the fixed order.
    const std::u16string current = Lines({u"PatLName=OLD", u"OTHER=keep me", u"PATID=7", u"PATID=8", u"; note"});
    EXPECT_EQ(
        ToUtf8(BuildCliniViewSection(current, patient)),
        ToUtf8(Lines({u"PATLNAME=DE LA TOUR", u"OTHER=keep me", u"PATID=42", u"; note", u"USE_PRACTICE_MANAGEMENT=1",
                      u"CLEAR_PRACTICE_MANAGEMENT_AUTOMATICALLY=1", u"PATFNAME=ÉLISE"})));
}

// A value holding a line break must not add a line, a row or a record to any file handed over.
TEST(LineBreaksInValues, BecomeSpacesInEveryFileFormat) {
    const PatientRecord patient{u"42\r\nPATID=666", u"DUPONT\nX", u"JEAN\rY"};
    const auto count = [](const std::u16string& s, char16_t c) { return std::count(s.begin(), s.end(), c); };

    const std::u16string xml = BuildLinkageXml(patient, std::nullopt, std::nullopt);
    // Seven is the XML's own line count; CR and LF in values each became a space, so
    // "42\r\nPATID=666" reads "42  PATID=666".
    EXPECT_EQ(count(xml, u'\n'), 7) << ToUtf8(xml);
    EXPECT_NE(xml.find(u"LastName=\"DUPONT X\" FirstName=\"JEAN Y\" ChartNumber=\"42  PATID=666\""),
              std::u16string::npos)
        << ToUtf8(xml);

    const std::u16string ini = BuildCliniViewSection(u"", patient);
    EXPECT_EQ(ToUtf8(ini), ToUtf8(Lines({u"USE_PRACTICE_MANAGEMENT=1", u"CLEAR_PRACTICE_MANAGEMENT_AUTOMATICALLY=1",
                                         u"PATID=42  PATID=666", u"PATLNAME=DUPONT X", u"PATFNAME=JEAN Y"})));

    const std::u16string csv = WebLinkCsvText({u"DUPONT\r\nX", u"JEAN\nY", u"a@b.fr\r", std::nullopt});
    // Only the CSV's own line ends are left; the lone CR after the mail address becomes one space.
    EXPECT_EQ(count(csv, u'\n'), 2) << ToUtf8(csv);
    EXPECT_NE(csv.find(u";DUPONT  X;JEAN Y;;a@b.fr ;;;;;;\r\n"), std::u16string::npos) << ToUtf8(csv);

    SidexisPatient p = Example();
    p.patient = patient;
    p.extraText = u"a\r\nb";
    for (const auto& record : {*BuildSidexisNRecord(p, FakeOem850), *BuildSidexisARecord(p, FakeOem850)}) {
        // Each record holds exactly one CR and one LF, its closing pair.
        EXPECT_EQ(std::count(record.begin(), record.end(), '\n'), 1) << "only the record's own end";
        EXPECT_EQ(std::count(record.begin(), record.end(), '\r'), 1);
    }
    const Bytes n = *BuildSidexisNRecord(p, FakeOem850);
    // The names still start at offset 4, with a space wherever a break was.
    EXPECT_EQ(Bytes(n.begin() + 4, n.begin() + 20), B("DUPONT X\0JEAN Y\0"s));
}

TEST(HandOffDefaults, ProgramByTarget) {
    EXPECT_EQ(DefaultProgramPath(ImagingTarget::CliniView), u"C:\\Program Files\\CliniView\\CliniView.exe");
    // Every other setting listed, out-of-range ones too, falls back to the VixWin path.
    for (int target : {-1, 0, 2, 3, 4, 5, 6, 9}) {
        EXPECT_EQ(DefaultProgramPath(ImagingTargetFromSetting(target)), u"C:\\vixwin\\vixwin.exe");
    }
}

}  // namespace
}  // namespace vorbel
