// A link to an imaging program registered for VDDS-media, with a stand-in that registers itself
// in the prefix's VDDS_MMI.INI, records the exchange file it is handed and answers in it.
#include <gtest/gtest.h>

#include <shlobj.h>

#include <string>
#include <thread>

#include "handoff/vdds_link.h"
#include "tests/win/support/handoff_fixture.h"
#include "tests/win/support/vorbel_process.h"
#include "win/progress_window.h"

namespace vorbel::test {
namespace {

// The path comes from the code under test, so the test writes and deletes exactly the file the
// link reads.
std::wstring RegistryFile() { return ToWide(VddsRegistryPath()); }

// The test counts leftover exchange files in this folder: local application data plus
// Vorbel\\VDDS.
std::wstring ExchangeFolder() {
    wchar_t local[MAX_PATH];
    SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local);
    return std::wstring(local) + L"\\Vorbel\\VDDS";
}

// The exchange files left in the user's folder.
int ExchangeFilesLeft() {
    int left = 0;
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW((ExchangeFolder() + L"\\*").c_str(), &found);
    // A folder that does not exist counts as no files left.
    if (search == INVALID_HANDLE_VALUE) return 0;
    do {
        if (!(found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY)) ++left;
    } while (FindNextFileW(search, &found));
    FindClose(search);
    return left;
}

// A failed ASSERT returns only from this helper, so callers wrap it in ASSERT_NO_FATAL_FAILURE to
// stop the test.
void WriteFileBytes(const std::wstring& path, const std::string& bytes) { ASSERT_TRUE(WriteFileText(path, bytes)); }

class VddsLinkTest : public HandOffTest {
protected:
    void SetUp() override {
        HandOffTest::SetUp();
        // Each test starts without a registry file, so only what Register or a refusal case writes
        // is there.
        DeleteFileW(RegistryFile().c_str());
        record_ = temp_.File(L"vdds-record.ini");
        SetEnvironmentVariableW(L"VORBEL_VDDS_RECORD", record_.c_str());
        Set(Setting::ImagingTarget, u"7");
        Set(Setting::VddsProgram, u"vddsstandin");  // sections match in any case
        // A bound of 3 s: the "never" case expects its refusal between 3000 and 6000 ms.
        Set(Setting::VddsAnswerSeconds, u"3");
    }
    void TearDown() override {
        SetEnvironmentVariableW(L"VORBEL_VDDS_ANSWER", nullptr);
        SetEnvironmentVariableW(L"VORBEL_VDDS_RECORD", nullptr);
        DeleteFileW(RegistryFile().c_str());
        HandOffTest::TearDown();
    }

    // Another program's entries, then the stand-in's own registration.
    void Register() {
        WriteFileBytes(RegistryFile(),
                       "[BVS]\r\nNAME1=OTHER\r\n[OTHER]\r\nNAME=Autre\r\nPATDATIMPORT=C:\\nowhere.exe\r\n");
        // Registration must exit with 0, or the test stops here.
        ASSERT_EQ(RunProcess(L"\"" + TestBinDir() + L"vdds_standin.exe\" /register", Scaled(10000)), 0);
    }

    HandOffOutcome Link(const wchar_t* answer, HWND owner = nullptr) {
        SetEnvironmentVariableW(L"VORBEL_VDDS_ANSWER", answer);
        FurtherPatientFields further;
        further.birthDateText = u"12/09/1984";
        further.sex = 1;
        // A line break in a name, accents, a character Windows-1252 lacks.
        return HandOffPatient(owner, {u"4217", u"MARTIN\nSAINT-\u00c9LOI", u"H\u00e9l\u00e8ne \u0141"}, further,
                              hooks_);
    }

    std::string Recorded() const { return ReadFileText(record_); }

    std::wstring record_;
};

constexpr char kExpectedFile[] =
    "[PATIENT]\r\nPVS=Vorbel\r\nBVS=vddsstandin\r\nPATID=4217\r\nLASTNAME=MARTIN SAINT-\xc9LOI\r\n"
    "FIRSTNAME=H\xe9l\xe8ne ?\r\nBIRTHDAY=19840912\r\nSEX=W\r\nREADY=0\r\nERRORLEVEL=0\r\n";

// Each answer of the program, and what the link makes of it; the exchange file never stays.
struct AnswerCase {
    const char* what;
    const wchar_t* answer;
    HandOffOutcome outcome;
    const char16_t* message;  // null: none
    // These are bounds, in milliseconds, on the time the whole HandOffPatient call takes.
    ULONGLONG atLeastMs, atMostMs;
};

class VddsAnswerTest : public VddsLinkTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(VddsAnswerTest, HandsTheFileOverAndReadsTheAnswer) {
    const AnswerCase& c = GetParam();
    ASSERT_NO_FATAL_FAILURE(Register());
    // The late answer comes after 5 s, past the 3 s bound, so the bound is raised to 30 s for that
    // case.
    if (std::wstring(c.answer) == L"late") Set(Setting::VddsAnswerSeconds, u"30");
    const ULONGLONG start = GetTickCount64();
    const HandOffOutcome outcome = Link(c.answer);
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(outcome, c.outcome);
    if (c.message) {
        ASSERT_EQ(messages_.size(), 1u);
        EXPECT_EQ(ToUtf8(messages_[0]), ToUtf8(c.message));
    } else {
        EXPECT_TRUE(messages_.empty()) << ToUtf8(messages_.empty() ? u"" : messages_[0]);
    }
    // The record is copied before the answer, so it matches in every case, refusals included.
    EXPECT_EQ(Recorded(), kExpectedFile) << "Windows-1252, every key, one line per value";
    EXPECT_GE(elapsed, c.atLeastMs);
    EXPECT_LE(elapsed, c.atMostMs);
    EXPECT_EQ(ExchangeFilesLeft(), 0) << "no patient data stays behind";
}

INSTANTIATE_TEST_SUITE_P(
    All, VddsAnswerTest,
    ::testing::Values(
        AnswerCase{"answered", L"ok", HandOffOutcome::Accepted, nullptr, 0, 10000},
        AnswerCase{"refused", L"error", HandOffOutcome::Refused,
                   u"Le programme d'imagerie « Imagerie d'essai » a refusé le patient (erreur 3) : Patient verrouillé "
                   u"par un autre poste",
                   0, 10000},
        AnswerCase{"answered after 5 s", L"late", HandOffOutcome::Accepted, nullptr, 5000, 12000},
        AnswerCase{"never answered, within the bound", L"never", HandOffOutcome::Refused,
                   u"Le programme d'imagerie « Imagerie d'essai » n'a pas répondu (VDDS-media) : le patient ne lui a "
                   u"peut-être pas été transmis.",
                   3000, 6000}),
    [](const ::testing::TestParamInfo<AnswerCase>& info) {
        // The answer words name the test cases ("ok", "late"…). The narrowing copy is lossless
        // because every answer here is ASCII.
        const std::wstring answer = info.param.answer;
        return std::string(answer.begin(), answer.end());
    });

// While the program does not answer, the caller's thread answers its messages and "Annuler" ends
// the wait at once, silently.
TEST_F(VddsLinkTest, AWaitThatNeverEndsCanBeCancelledAndTheCallerAnswersMeanwhile) {
    ASSERT_NO_FATAL_FAILURE(Register());
    Set(Setting::VddsAnswerSeconds, u"60");
    HWND owner = CreateWindowExW(0, L"STATIC", L"Vorbel", WS_POPUP, 0, 0, 100, 50, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    bool answered = false, cancelled = false;
    std::thread user([&] {
        HWND progress = nullptr;
        // The user thread gives up after 10 s without a progress window. Otherwise it waits 500 ms
        // more, so both messages arrive while the link is waiting.
        if (!WaitUntil([&] { return (progress = FindWindowW(kProgressWindowClass, nullptr)) != nullptr; }, 10000))
            return;
        Sleep(500);
        DWORD_PTR ignored = 0;
        // This succeeds only if the owner's thread, which is the one blocked inside Link,
        // processes sent messages within 2 s.
        answered = SendMessageTimeoutW(owner, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &ignored) != 0;
        cancelled = PostMessageW(progress, WM_COMMAND, IDCANCEL, 0) != FALSE;
    });
    const ULONGLONG start = GetTickCount64();
    const HandOffOutcome outcome = Link(L"never", owner);
    const ULONGLONG elapsed = GetTickCount64() - start;
    user.join();
    DestroyWindow(owner);
    EXPECT_TRUE(answered) << "the caller's thread answered during the wait";
    EXPECT_TRUE(cancelled);
    EXPECT_EQ(outcome, HandOffOutcome::Refused);
    EXPECT_TRUE(messages_.empty()) << "a cancel was the user's own";
    // The limit is 15 s, far below the 60 s answer bound set above.
    EXPECT_LT(elapsed, 15000u) << "ended by the cancel, not the bound";
    EXPECT_EQ(ExchangeFilesLeft(), 0);
}

// What the registry says that stops a link before anything is written or started.
struct RefusalCase {
    const char* what;
    const char* registry;  // null: no registry file
    const char16_t* section;
    std::u16string message;
};

class VddsRefusalTest : public VddsLinkTest, public ::testing::WithParamInterface<RefusalCase> {};

TEST_P(VddsRefusalTest, SaysWhyAndStartsNothing) {
    const RefusalCase& c = GetParam();
    if (c.registry) {
        ASSERT_NO_FATAL_FAILURE(WriteFileBytes(RegistryFile(), c.registry));
    }
    // Sections match in any case, so "imago" still finds [IMAGO]; the expected message then names
    // it by its NAME, "Imago 3D".
    Set(Setting::VddsProgram, c.section);
    const HandOffOutcome outcome = Link(L"ok");
    std::u16string expected = c.message;
    // %R stands for the registry path, filled in here because that path comes from
    // VddsRegistryPath.
    const size_t at = expected.find(u"%R");
    if (at != std::u16string::npos) expected.replace(at, 2, VddsRegistryPath());
    ExpectRefusedWith(outcome, expected);
    EXPECT_FALSE(FileExists(record_)) << "nothing started";
    EXPECT_EQ(ExchangeFilesLeft(), 0);
}

INSTANTIATE_TEST_SUITE_P(
    All, VddsRefusalTest,
    ::testing::Values(
        RefusalCase{"no registry", nullptr, u"IMAGO",
                    u"Aucun programme n'est inscrit pour VDDS-media : le fichier %R est absent ou illisible."},
        RefusalCase{"no imaging program", "[PVS]\r\nNAME1=PRAXIS\r\n", u"IMAGO",
                    u"Aucun programme d'imagerie n'est inscrit pour VDDS-media dans %R."},
        // Vorbel itself, listed for the practice programs, is never handed a patient: it would start
        // itself again with every link.
        RefusalCase{"only Vorbel itself",
                    "[BVS]\r\nNAME1=VORBEL\r\n[VORBEL]\r\nPATDATIMPORT=C:\\Vorbel\\Vorbel.exe\r\n", u"VORBEL",
                    u"Aucun programme d'imagerie n'est inscrit pour VDDS-media dans %R."},
        RefusalCase{"the program is gone", "[BVS]\r\nNAME1=OTHER\r\n[OTHER]\r\nPATDATIMPORT=C:\\x.exe\r\n", u"IMAGO",
                    u"Le programme d'imagerie « IMAGO » n'est pas inscrit pour VDDS-media dans %R : choisissez-le "
                    u"à nouveau dans le paramétrage."},
        RefusalCase{"no program to start", "[BVS]\r\nNAME1=IMAGO\r\n[IMAGO]\r\nNAME=Imago 3D\r\nPATDATIMPORT= \r\n",
                    u"imago",
                    u"Le programme d'imagerie « Imago 3D » n'indique dans %R aucun programme à démarrer "
                    u"(PATDATIMPORT)."}),
    [](const ::testing::TestParamInfo<RefusalCase>& info) {
        std::string name;
        // gtest names allow only letters, digits and underscores, so every other character becomes
        // '_': "no registry" becomes "no_registry".
        for (const char* p = info.param.what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
        return name;
    });

}  // namespace
}  // namespace vorbel::test
