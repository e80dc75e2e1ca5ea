// A practice program that speaks VDDS-media starts Vorbel.exe with an exchange file, as such a
// program writes it (Windows-1252): the patient reaches the imaging program and the file gets its
// answer, once, from the process that ran the link. And the registry of programs, where Vorbel
// lists itself, keeps the other programs' bytes.
// \u00a0 in the texts: the no-break space French puts before : ; and inside « ».
#include <gtest/gtest.h>

#include <windows.h>
#include <shellapi.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "handoff/vdds_exchange_file.h"
#include "handoff/vdds_files.h"
#include "settings/settings.h"
#include "text/text.h"
#include "tests/win/support/dialog_search.h"
#include "tests/win/support/standin.h"
#include "tests/win/support/vorbel_fixture.h"
#include "tests/win/support/vorbel_process.h"
#include "tests/win/support/win_test_support.h"
#include "version.h"
#include "win/wide.h"

namespace vorbel {
namespace {

using test::FindVisibleWindow;
using test::StandInExe;
using test::VorbelProcess;
using test::WaitUntil;

constexpr wchar_t kConfirmationTitle[] = L"Informations extraites";
constexpr int kChartEdit = 1003, kLastNameEdit = 1004, kFirstNameEdit = 1006;

// 4217 MARTIN Hélène as a practice program leaves her: Windows-1252, CR LF.
const std::string kExchange =
    "[PATIENT]\r\nPVS=PRAXIS\r\nBVS=VORBEL\r\nPATID=4217\r\nLASTNAME=MARTIN\r\nFIRSTNAME=H\xE9l\xE8ne\r\n"
    "BIRTHDAY=19840912\r\nSEX=W\r\nREADY=0\r\nERRORLEVEL=0\r\n";
const std::string kAnswered =
    "[PATIENT]\r\nPVS=PRAXIS\r\nBVS=VORBEL\r\nPATID=4217\r\nLASTNAME=MARTIN\r\nFIRSTNAME=H\xE9l\xE8ne\r\n"
    "BIRTHDAY=19840912\r\nSEX=W\r\nREADY=1\r\nERRORLEVEL=0\r\n";

using test::ReadFileText;
using test::WriteFileText;

std::wstring ItemText(HWND dialog, int id) {
    wchar_t text[256] = L"";
    GetDlgItemTextW(dialog, id, text, 256);
    return text;
}

// A message box of Vorbel's titled "Vorbel", as the launch button is: the visible one that is not it.
HWND WaitForMessageBox(HWND button) {
    HWND box = nullptr;
    WaitUntil(
        [&] {
            for (HWND w = nullptr; (w = FindWindowExW(nullptr, w, L"#32770", L"Vorbel")) != nullptr;) {
                if (w != button && IsWindowVisible(w)) return (box = w) != nullptr;
            }
            return false;
        },
        10000);
    return box;
}

class VddsRequestTest : public test::VorbelProgramTest {
public:
    VddsRequestTest() : watch_(temp_.File(L"imaging-record.txt")) {}

    void SetUp() override {
        VorbelProgramTest::SetUp();
        // Where a practice program keeps its exchange files: a folder with a blank in its name.
        folder_ = temp_.File(L"Echange VDDS");
        ASSERT_TRUE(CreateDirectoryW(folder_.c_str(), nullptr));
        exchange_ = folder_ + L"\\patient.ini";
        // Any convention but none: the exchange file goes first all the same.
        Store(Setting::CommandLineConvention, u"109");
    }

    void TearDown() override {
        if (HWND dialog = FindWindowW(nullptr, kConfirmationTitle)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        watch_.EndAll();
        VorbelProgramTest::TearDown();
    }

    // Public: the cases of a table set the target up.
    void Store(Setting s, const std::wstring& value) const { VorbelProgramTest::Store(s, U(value.c_str())); }
    using VorbelProgramTest::Store;

    // Target 2 carries the birth date and the sex: the stand-in, started from its own folder.
    std::wstring StoreLinkageTarget() {
        const std::wstring program = temp_.File(L"img.exe");
        EXPECT_TRUE(CopyFileW(StandInExe().c_str(), program.c_str(), FALSE));
        Store(Setting::ImagingTarget, L"2");
        Store(Setting::ProgramLocation, program);
        return program;
    }

protected:
    // The answer once READY=1 is in the file; nullopt when none came in time.
    std::optional<VddsAnswer> WaitForAnswer(DWORD timeoutMs = 20000) const {
        std::optional<VddsAnswer> answer;
        WaitUntil(
            [&] {
                answer = ReadVddsAnswer(ReadFileText(exchange_));
                return answer && answer->ready;
            },
            timeoutMs);
        return answer && answer->ready ? answer : std::nullopt;
    }

    static HWND WaitForConfirmation() {
        HWND dialog = nullptr;
        WaitUntil([&] { return (dialog = FindVisibleWindow(kConfirmationTitle)) != nullptr; }, 15000);
        return dialog;
    }

    // The link is over and nothing more comes from it: the button is back and has handled what
    // it posted itself.
    static void WaitForRest(const VorbelProcess& vorbel) {
        ASSERT_TRUE(WaitUntil([&] { return IsWindowVisible(vorbel.Button()) != FALSE; }, 15000));
        ASSERT_TRUE(test::HandledEverythingPosted(vorbel.Button()));
    }

    test::TempDir temp_;
    test::StandInWatch watch_;
    std::wstring folder_, exchange_;
};

TEST_F(VddsRequestTest, ThePatientOfTheFileIsHandedOverAndTheFileAnsweredOnce) {
    struct Case {
        const char* what;
        bool startsTheButton;  // else a later instance hands it to the running button
        bool confirmed;        // else the confirmation is skipped
        bool relative;         // the path as the practice program's folder sees it
    };
    const Case cases[] = {
        {"the first instance, confirmed", true, true, false},
        {"the first instance, without confirmation", true, false, false},
        {"a later instance, confirmed", false, true, false},
        {"a later instance started in the exchange folder, without confirmation", false, false, true},
    };
    const std::wstring program = StoreLinkageTarget();
    const std::wstring linkage = temp_.File(L"Linkage.xml");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(WriteFileText(exchange_, kExchange));
        DeleteFileW(linkage.c_str());
        Store(Setting::SkipConfirmation, c.confirmed ? L"0" : L"1");
        const std::wstring argument = c.relative ? L"patient.ini" : L"\"" + exchange_ + L"\"";
        VorbelProcess vorbel;
        if (c.startsTheButton) {
            ASSERT_TRUE(vorbel.Start(argument));
        } else {
            ASSERT_TRUE(vorbel.Start());
            // The button runs elsewhere: a relative path must reach it as the practice program meant it.
            wchar_t here[MAX_PATH] = L"";
            GetCurrentDirectoryW(MAX_PATH, here);
            SetCurrentDirectoryW(folder_.c_str());
            const int exitCode = test::RunLaterInstance(argument);
            SetCurrentDirectoryW(here);
            EXPECT_EQ(exitCode, 0);
        }
        if (c.confirmed) {
            const HWND dialog = WaitForConfirmation();
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(ItemText(dialog, kChartEdit), L"4217");
            EXPECT_EQ(ItemText(dialog, kLastNameEdit), L"MARTIN");
            EXPECT_EQ(ItemText(dialog, kFirstNameEdit), L"Hélène");
            PostMessageW(dialog, WM_COMMAND, IDOK, 0);
        }
        const auto record = watch_.Record(20000);
        ASSERT_TRUE(record.has_value()) << "the imaging program was started";
        const std::vector<uint8_t> bytes = test::ReadFileBytes(linkage);
        ASSERT_GE(bytes.size(), 2u);
        const std::u16string xml(reinterpret_cast<const char16_t*>(bytes.data() + 2), (bytes.size() - 2) / 2);
        EXPECT_NE(xml.find(u"<Patient LastName=\"MARTIN\" FirstName=\"Hélène\" ChartNumber=\"4217\">\r\n"
                           u"<Birthday>12/09/1984</Birthday>\r\n<Gender>Female</Gender>\r\n</Patient>"),
                  std::u16string::npos)
            << ToUtf8(xml);

        ASSERT_TRUE(WaitForAnswer().has_value());
        EXPECT_EQ(ReadFileText(exchange_), kAnswered) << "in place; every other byte as the practice program wrote it";
        EXPECT_TRUE(test::FileExists(linkage)) << "answered once the hand-off ran";
        // The practice program takes the answer and clears it: nobody answers a second time.
        ASSERT_TRUE(WriteFileText(exchange_, kExchange));
        WaitForRest(vorbel);
        EXPECT_EQ(ReadFileText(exchange_), kExchange) << "answered once";
        EXPECT_TRUE(vorbel.Quit());
        EXPECT_EQ(ReadFileText(exchange_), kExchange) << "nor at the button's end";
        watch_.EndAll();
        watch_.Reset();
    }
    std::vector<std::wstring> left;
    WIN32_FIND_DATAW found;
    HANDLE find = FindFirstFileW((folder_ + L"\\*").c_str(), &found);
    for (BOOL more = find != INVALID_HANDLE_VALUE; more; more = FindNextFileW(find, &found)) {
        if (found.cFileName[0] != L'.') left.push_back(found.cFileName);
    }
    if (find != INVALID_HANDLE_VALUE) FindClose(find);
    EXPECT_EQ(left, std::vector<std::wstring>{L"patient.ini"}) << "no temporary file left beside it";
}

TEST_F(VddsRequestTest, ARequestThatIsNotHandedOffIsAnsweredWithItsErrorInFrench) {
    const std::wstring absent = temp_.File(L"absent.exe");
    struct Case {
        const char* what;
        std::function<void(VddsRequestTest&)> setUp;
        std::string exchange;
        std::function<void(HWND button)> act;  // what the user does
        int errorLevel;
        std::u16string errorText;
    };
    const auto cancel = [](HWND) {
        const HWND dialog = WaitForConfirmation();
        ASSERT_NE(dialog, nullptr);
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
    };
    // No chart number: the hand-off without confirmation refuses, the confirmation opens to mend it.
    std::string noChart = kExchange;
    noChart.replace(noChart.find("PATID=4217"), 10, "PATID=");
    const Case cases[] = {
        {"cancelled at the confirmation",
         [](VddsRequestTest& t) {
             t.StoreLinkageTarget();
             t.Store(Setting::SkipConfirmation, L"0");
         },
         kExchange, cancel, 1, u"Transmission annulée dans Vorbel."},
        {"refused, then cancelled",
         [](VddsRequestTest& t) {
             t.StoreLinkageTarget();
             t.Store(Setting::SkipConfirmation, L"1");
         },
         noChart, cancel, 2, u"Vorbel n'a pas pu transmettre le patient au programme d'imagerie."},
        {"the imaging program is missing",
         [&](VddsRequestTest& t) {
             t.Store(Setting::ImagingTarget, L"3");
             t.Store(Setting::ProgramLocation, absent);
             t.Store(Setting::SkipConfirmation, L"1");
         },
         kExchange,
         [](HWND button) {
             const HWND box = WaitForMessageBox(button);
             ASSERT_NE(box, nullptr) << "the user is told first";
             PostMessageW(box, WM_COMMAND, IDOK, 0);
         },
         3, u"Le programme d'imagerie n'a pas pu être démarré."},
    };
    VorbelProcess vorbel;
    ASSERT_TRUE(vorbel.Start());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.setUp(*this);
        ASSERT_TRUE(WriteFileText(exchange_, c.exchange));
        EXPECT_EQ(test::RunLaterInstance(L"\"" + exchange_ + L"\""), 0);
        c.act(vorbel.Button());
        const auto answer = WaitForAnswer();
        ASSERT_TRUE(answer.has_value());
        EXPECT_EQ(answer->errorLevel, c.errorLevel);
        EXPECT_EQ(answer->errorText, c.errorText);
        EXPECT_EQ(ReadVddsPatient(ReadFileText(exchange_)), ReadVddsPatient(c.exchange)) << "the patient as it was";
        WaitForRest(vorbel);
        EXPECT_FALSE(test::FileExists(temp_.File(L"Linkage.xml")));
        EXPECT_TRUE(watch_.NoneStarted());
    }
}

// The button ends while a link runs and another request waits for it: the waiting one is answered
// as dropped, by the button; the running one as what its link became.
TEST_F(VddsRequestTest, ARequestDroppedByAClosingButtonIsAnsweredAsSuch) {
    StoreLinkageTarget();
    Store(Setting::SkipConfirmation, L"0");
    const std::wstring second = folder_ + L"\\second.ini";
    ASSERT_TRUE(WriteFileText(exchange_, kExchange));
    ASSERT_TRUE(WriteFileText(second, kExchange));
    VorbelProcess vorbel;
    ASSERT_TRUE(vorbel.Start(L"\"" + exchange_ + L"\""));
    const HWND first = WaitForConfirmation();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(test::RunLaterInstance(L"\"" + second + L"\""), 0) << "received: it waits for the first link";
    EXPECT_EQ(ReadVddsAnswer(ReadFileText(second))->ready, false) << "not yet answered";

    DWORD_PTR ignored = 0;
    ASSERT_TRUE(SendMessageTimeoutW(vorbel.Button(), WM_CLOSE, 0, 0, SMTO_NORMAL, 10000, &ignored));
    const auto dropped = ReadVddsAnswer(ReadFileText(second));
    ASSERT_TRUE(dropped.has_value());
    EXPECT_EQ(*dropped, (VddsAnswer{true, 4, u"Vorbel s'est fermé sans transmettre le patient."}));

    PostMessageW(first, WM_COMMAND, IDCANCEL, 0);
    ASSERT_TRUE(vorbel.WaitForExit(10000));
    const auto cancelled = ReadVddsAnswer(ReadFileText(exchange_));
    ASSERT_TRUE(cancelled.has_value());
    EXPECT_EQ(*cancelled, (VddsAnswer{true, 1, u"Transmission annulée dans Vorbel."}));
    EXPECT_EQ(ReadVddsAnswer(ReadFileText(second)), dropped) << "answered once";
}

// A path to a file that is no exchange file goes on as any command line: no chart number from it,
// and the file is never touched.
TEST_F(VddsRequestTest, AFileThatIsNoExchangeFileIsLeftByteForByte) {
    const char binary[] = "[PATIENT]\0PATID=4217\r\n";
    const std::string files[] = {
        "[BVS]\r\nNAME1=AUTRE\r\n[AUTRE]\r\nREADY=0\r\n",  // an INI without [PATIENT]
        "4217 MARTIN H\xE9l\xE8ne\r\n",                    // text
        std::string(binary, sizeof binary - 1),
    };
    StoreLinkageTarget();
    Store(Setting::SkipConfirmation, L"1");
    VorbelProcess vorbel;
    ASSERT_TRUE(vorbel.Start());
    for (const std::string& bytes : files) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        ASSERT_TRUE(WriteFileText(exchange_, bytes));
        EXPECT_EQ(test::RunLaterInstance(L"\"" + exchange_ + L"\""), 0);
        const HWND dialog = WaitForConfirmation();
        ASSERT_NE(dialog, nullptr) << "stops at the confirmation";
        EXPECT_EQ(ItemText(dialog, kChartEdit), L"");
        PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
        WaitForRest(vorbel);
        EXPECT_EQ(ReadFileText(exchange_), bytes);
    }
}

// Two other programs registered, with a comment and no line break at the end: only Vorbel's
// lines come and go.
TEST(VddsRegistryFileTest, RegisteringAndUnregisteringKeepEveryOtherByte) {
    test::TempDir temp;
    const std::wstring registry = temp.File(L"VDDS_MMI.INI");
    const std::string others =
        "; Registre des programmes\r\n[PVS]\r\nNAME1=PRAXIS\r\n[BVS]\r\nNAME1=ROENTGEN\r\nNAME2=KAMERA\r\n"
        "[PRAXIS]\r\nNAME=Praxis\r\n[ROENTGEN]\r\nNAME=R\xF6ntgen\r\nPATDATIMPORT=C:\\R\\r.exe\r\n"
        "[KAMERA]\r\nNAME=Kamera\r\nPATDATIMPORT=C:\\K\\k.exe";
    ASSERT_TRUE(WriteFileText(registry, others));
    const std::wstring exe = test::TestBinDir() + L"Vorbel.exe";
    EXPECT_EQ(RegisterVorbelForVdds(U(registry.c_str()), U(exe.c_str())), std::nullopt);
    const std::string listed =
        "; Registre des programmes\r\n[PVS]\r\nNAME1=PRAXIS\r\n[BVS]\r\nNAME1=ROENTGEN\r\nNAME2=KAMERA\r\n"
        "NAME3=VORBEL\r\n[PRAXIS]\r\nNAME=Praxis\r\n[ROENTGEN]\r\nNAME=R\xF6ntgen\r\nPATDATIMPORT=C:\\R\\r.exe\r\n"
        "[KAMERA]\r\nNAME=Kamera\r\nPATDATIMPORT=C:\\K\\k.exe\r\n[VORBEL]\r\nNAME="
        "Vorbel\r\nVERSION=" VORBEL_VERSION_TEXT "\r\nPATDATIMPORT=" +
        ToUtf8(U(exe.c_str())) + "\r\nPATDATIMPORT_OS=1\r\n";
    EXPECT_EQ(ReadFileText(registry), listed);
    EXPECT_TRUE(VorbelRegisteredForVdds(U(registry.c_str())));
    EXPECT_EQ(RegisterVorbelForVdds(U(registry.c_str()), U(exe.c_str())), std::nullopt);
    EXPECT_EQ(ReadFileText(registry), listed) << "listed once";

    EXPECT_EQ(UnregisterVorbelForVdds(U(registry.c_str())), std::nullopt);
    EXPECT_EQ(ReadFileText(registry), others + "\r\n") << "but the line break that ends the last line now";
    EXPECT_FALSE(VorbelRegisteredForVdds(U(registry.c_str())));
}

TEST(VddsRegistryFileTest, ARegistryThatCannotBeWrittenIsNamedInFrenchAndLeftAlone) {
    test::TempDir temp;
    const std::u16string missingFolder = U(temp.File(L"absent\\VDDS_MMI.INI").c_str());
    EXPECT_EQ(
        RegisterVorbelForVdds(missingFolder, u"C:\\Vorbel\\Vorbel.exe"),
        u"Impossible de créer le fichier «\u00a0" + missingFolder + u"\u00a0»\u00a0: son dossier est introuvable.");

    const std::wstring prose = temp.File(L"VDDS_MMI.INI");
    const std::string text = "Ceci n'est pas un registre.\r\n[BVS]\r\n";
    ASSERT_TRUE(WriteFileText(prose, text));
    const auto refused = RegisterVorbelForVdds(U(prose.c_str()), u"C:\\Vorbel\\Vorbel.exe");
    ASSERT_TRUE(refused.has_value());
    EXPECT_NE(refused->find(u"n'est pas un fichier INI"), std::u16string::npos) << ToUtf8(*refused);
    EXPECT_EQ(UnregisterVorbelForVdds(U(prose.c_str())), refused);
    EXPECT_EQ(ReadFileText(prose), text);
}

}  // namespace
}  // namespace vorbel
