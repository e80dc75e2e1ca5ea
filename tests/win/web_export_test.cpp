// The web export end to end: the address looked up over HTTPS (or remembered), the CSV stored
// by FTP, every message of the failure table, against the loopback servers of the test rig.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <functional>
#include <optional>
#include <regex>
#include <string>
#include <thread>
#include <vector>

#include "handoff/web_export.h"
#include "settings/settings.h"
#include "text/text.h"
#include "tests/win/support/net_rig.h"
#include "tests/win/support/vorbel_process.h"
#include "tests/win/support/win_test_support.h"
#include "win/wide.h"

namespace vorbel {
namespace {

using test::Encoded;
using test::kProdAccount;
using test::kReadOnlyAccount;
using test::kTestAccount;
using test::NetRig;

constexpr uint32_t kKey = 0x1A2B3C4D;
const std::wstring kSection = L"Software\\ZEMO\\vorbel_win_tests\\Vorbel";
const HWND kOwner = reinterpret_cast<HWND>(0x1234);  // only handed through to the message box
constexpr UINT kSimpleBeep = 0xFFFFFFFF;
constexpr UINT kInformation = MB_ICONINFORMATION | MB_OK;

const std::u16string kCannotContact = u"Impossible de contacter le site Web.";
const std::u16string kCannotStore = u"Impossible d'obtenir les informations.";

struct Message {
    HWND owner;
    std::u16string text, caption;
    UINT type;
    size_t requestsSoFar;  // requests the HTTPS servers had seen when it was shown

    bool operator==(const Message&) const = default;
};

// A table row's description as a test name.
std::string RowName(const char* what) {
    std::string name;
    for (const char* p = what; *p; ++p) name += std::isalnum(static_cast<unsigned char>(*p)) ? *p : '_';
    return name;
}

void PrintTo(const Message& m, std::ostream* os) {
    *os << "{" << ToUtf8(m.text) << " | " << ToUtf8(m.caption) << " | " << m.type << "}";
}

class WebExportTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(rig.missing, "");
        test::DeleteTree(HKEY_CURRENT_USER, L"Software\\ZEMO");
        rig.ClearFtp();
        rig.ClearPut();
        untrustedBefore_ = 0;
        untrustedBefore_ = UntrustedRequests();
        rig.ServeAddresses(rig.FtpUrl(kProdAccount), rig.FtpUrl(kTestAccount));
        SetInfoServer(NetRig::HttpsRoot(rig.httpsPort));
        hooks.messageBox = [this](HWND owner, const std::u16string& text, const std::u16string& caption, UINT type) {
            messages.push_back({owner, text, caption, type, rig.Requests().size()});
            return IDOK;
        };
        hooks.beep = [this](UINT type) { beeps.push_back(type); };
    }
    void TearDown() override {
        test::DeleteTree(HKEY_CURRENT_USER, L"Software\\ZEMO");
        rig.ClearFtp();
        rig.ClearPut();
    }

    static void WriteString(const std::wstring& path, const std::wstring& name, const std::u16string& text) {
        test::WriteRawValue(HKEY_CURRENT_USER, path, name, REG_SZ, text.c_str(), (text.size() + 1) * 2);
    }
    static void SetInfoServer(const std::u16string& url) { WriteString(kSection, L"InfoServer", url); }
    static void SetTestMode() {
        const DWORD one = 1;
        test::WriteRawValue(HKEY_CURRENT_USER, kSection, L"FTPTest", REG_DWORD, &one, sizeof(one));
    }
    static void Remember(const wchar_t* name, const std::u16string& code) {
        WriteString(kRememberedAddressKey, name, code);
    }
    // The remembered value as stored: REG_SZ with its terminating zero.
    static std::optional<std::u16string> Remembered(const wchar_t* name) {
        const auto raw = test::ReadRawValue(HKEY_CURRENT_USER, kRememberedAddressKey, name);
        if (!raw.present) return std::nullopt;
        if (raw.type != REG_SZ || raw.bytes.size() < 2 || raw.bytes.size() % 2 != 0 || raw.bytes.end()[-1] != 0 ||
            raw.bytes.end()[-2] != 0) {
            return u"(not a terminated REG_SZ)";
        }
        return std::u16string(reinterpret_cast<const char16_t*>(raw.bytes.data()), raw.bytes.size() / 2 - 1);
    }

    static WebExportPatient Dupont() { return {u"DUPONT", u"J\u00e9r\u00f4me", u"", CalendarDate{5, 3, 1970}}; }

    static std::string LocalStamp() {
        SYSTEMTIME t;
        GetLocalTime(&t);
        char buf[16];
        std::snprintf(buf, sizeof(buf), "%04u%02u%02u%02u%02u%02u", t.wYear, t.wMonth, t.wDay, t.wHour, t.wMinute,
                      t.wSecond);
        return buf;
    }

    std::vector<std::wstring> Files(const test::FtpAccount& a) const { return rig.FtpFiles(a); }
    size_t AllFiles() const {
        return Files(kProdAccount).size() + Files(kTestAccount).size() + Files(kReadOnlyAccount).size() +
               rig.PutFiles().size();
    }
    // Requests that reached the server whose certificate nobody trusts: there must never be one.
    size_t UntrustedRequests() const {
        size_t n = 0;
        for (const std::string& line : rig.Requests()) n += line.rfind("untrusted\t", 0) == 0;
        return n - untrustedBefore_;
    }

    const NetRig& rig = NetRig::Get();
    WebExportHooks hooks;
    std::vector<Message> messages;
    std::vector<UINT> beeps;
    size_t untrustedBefore_ = 0;
};

TEST_F(WebExportTest, UploadsThePatientToTheAddressLookedUp) {
    WriteSetting(Setting::SiteComputerName, u"CAB1");
    WriteSetting(Setting::SiteLabel, u"Lyon");
    const std::string before = LocalStamp();
    ExportPatientToWeb(kOwner, Dupont(), hooks);
    const std::string after = LocalStamp();

    EXPECT_EQ(messages, std::vector<Message>{});
    EXPECT_EQ(beeps, (std::vector<UINT>{kSimpleBeep, kSimpleBeep})) << "a fresh address, then the upload";
    const auto files = Files(kProdAccount);
    ASSERT_EQ(files.size(), 1u);
    const std::string name(files[0].begin(), files[0].end());
    std::smatch m;
    ASSERT_TRUE(std::regex_match(name, m, std::regex(R"(CAB1_Lyon_(\d{14})\.csv)"))) << name;
    EXPECT_LE(before, m[1].str());
    EXPECT_LE(m[1].str(), after);
    const std::string expected =
        "Civilit\xe9;Nom;Pr\xe9nom;Date;Email;Adresse;Ville;Code;Region;Abonn\xe9;Groupe\r\n"
        ";DUPONT;J\xe9r\xf4me;05/03/1970;;;;;;;\r\n";
    ASSERT_EQ(expected.size(), 106u);
    EXPECT_EQ(test::ReadFileBytes(rig.FtpFile(kProdAccount, files[0])),
              std::vector<uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(Remembered(L"PU"), Encoded(rig.FtpUrl(kProdAccount)));
    EXPECT_EQ(Remembered(L"TU"), std::nullopt);
}

// An https:// address takes the same bytes under the same name, by PUT into its folder.
TEST_F(WebExportTest, HttpsAddressTakesTheFileByPut) {
    const std::u16string folder = NetRig::HttpsPutFolder(rig.httpsPort, 201);
    rig.ServeAddresses(folder, rig.FtpUrl(kTestAccount));
    WriteSetting(Setting::SiteComputerName, u"CAB1");
    WriteSetting(Setting::SiteLabel, u"Lyon");
    ExportPatientToWeb(kOwner, Dupont(), hooks);

    EXPECT_EQ(messages, std::vector<Message>{});
    EXPECT_EQ(beeps, (std::vector<UINT>{kSimpleBeep, kSimpleBeep})) << "a fresh address, then the upload";
    const auto files = rig.PutFiles();
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::wregex(LR"(CAB1_Lyon_\d{14}\.csv)"))) << ToUtf8(U(files[0].c_str()));
    const std::string expected =
        "Civilit\xe9;Nom;Pr\xe9nom;Date;Email;Adresse;Ville;Code;Region;Abonn\xe9;Groupe\r\n"
        ";DUPONT;J\xe9r\xf4me;05/03/1970;;;;;;;\r\n";
    EXPECT_EQ(test::ReadFileBytes(rig.PutFile(files[0])), std::vector<uint8_t>(expected.begin(), expected.end()));
    EXPECT_EQ(Files(kProdAccount).size() + Files(kTestAccount).size(), 0u) << "nothing by FTP";
    EXPECT_EQ(Remembered(L"PU"), Encoded(folder));
    const auto requests = rig.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().rfind("trusted\t/put/201/CAB1_Lyon_", 0), 0u) << requests.back();
}

TEST_F(WebExportTest, WithoutSiteNamesTheFileNameStartsWithTwoUnderscores) {
    ExportPatientToWeb(kOwner, Dupont(), hooks);
    const auto files = Files(kProdAccount);
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], std::wregex(LR"(__\d{14}\.csv)"))) << ToUtf8(U(files[0].c_str()));
}

// Where the lookup fails, the remembered address is used without a word about the lookup.
TEST_F(WebExportTest, FailedLookupsFallBackOnTheRememberedAddress) {
    // The servers would send the upload to the test account; the remembered address is prod's.
    rig.ServeAddresses(rig.FtpUrl(kTestAccount), rig.FtpUrl(kTestAccount));
    const std::u16string remembered = Encoded(rig.FtpUrl(kProdAccount));
    const struct {
        const char* what;
        int port;
        const char* server;  // name in the request log when a request reached it
    } cases[] = {
        {"information server down", rig.closedPort, nullptr},
        {"untrusted certificate", rig.untrustedPort, nullptr},
        {"no document (404)", rig.httpsPort, "trusted"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        if (c.port == rig.httpsPort) rig.RemoveDocument();
        SetInfoServer(NetRig::HttpsRoot(c.port));
        Remember(L"PU", remembered);
        const size_t requests = rig.Requests().size();
        messages.clear();
        beeps.clear();
        rig.ClearFtp();

        ExportPatientToWeb(kOwner, Dupont(), hooks);

        EXPECT_EQ(messages, std::vector<Message>{});
        EXPECT_EQ(beeps, std::vector<UINT>{kSimpleBeep}) << "the upload's beep only";
        EXPECT_EQ(Files(kProdAccount).size(), 1u);
        EXPECT_EQ(Files(kTestAccount).size(), 0u);
        EXPECT_EQ(Remembered(L"PU"), remembered) << "left as it was";
        EXPECT_EQ(rig.Requests().size(), requests + (c.server ? 1 : 0)) << "no request crossed a refused handshake";
    }
}

TEST_F(WebExportTest, TestModeWarnsFirstAndUsesOnlyTheTestAddress) {
    SetTestMode();
    Remember(L"PU", u"K6oq");
    const size_t requests = rig.Requests().size();
    ExportPatientToWeb(kOwner, Dupont(), hooks);

    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0],
              (Message{kOwner, u"Environnement de test !", u"WARNING", MB_ICONEXCLAMATION | MB_OK, requests}))
        << "before any request";
    EXPECT_EQ(Files(kTestAccount).size(), 1u);
    EXPECT_EQ(Files(kProdAccount).size(), 0u);
    EXPECT_EQ(Remembered(L"TU"), Encoded(rig.FtpUrl(kTestAccount)));
    EXPECT_EQ(Remembered(L"PU"), u"K6oq") << "the production address is not touched";

    // With the information server gone, the remembered test address is the one read.
    Remember(L"PU", Encoded(rig.FtpUrl(kProdAccount)));
    SetInfoServer(NetRig::HttpsRoot(rig.closedPort));
    rig.ClearFtp();
    ExportPatientToWeb(kOwner, Dupont(), hooks);
    EXPECT_EQ(Files(kTestAccount).size(), 1u);
    EXPECT_EQ(Files(kProdAccount).size(), 0u);
}

// Each failure row: its message, false, nothing stored, and no success beep.
struct FailureCase {
    const char* what;
    std::optional<std::string> published;      // URL in the document; nothing: no produrl at all
    std::optional<std::u16string> remembered;  // "PU" before the export
    std::u16string message;
};

class WebExportFailureTest : public WebExportTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(WebExportFailureTest, ShowsItsMessageAndStoresNothing) {
    const FailureCase& c = GetParam();
    const auto resolve = [this](std::string url) {
        for (const auto& [from, to] : {std::pair<std::string, std::string>{"FTPHOST", rig.ftpHost},
                                       {"DOWNHOST", rig.ftpDownHost},
                                       {"HTTPSPORT", std::to_string(rig.httpsPort)},
                                       {"UNTRUSTEDPORT", std::to_string(rig.untrustedPort)}}) {
            if (size_t at = url.find(from); at != std::string::npos) url.replace(at, from.size(), to);
        }
        return Widen(url);
    };
    if (c.published) {
        rig.ServeAddresses(resolve(*c.published), rig.FtpUrl(kTestAccount));
    } else {
        rig.ServeDocument("<properties><property name=\"testurl\" value=\"K6oq\"/></properties>");
    }
    if (c.remembered) Remember(L"PU", *c.remembered);

    EXPECT_FALSE(UploadWebLinkFile(kOwner, u"CAB1_Lyon_20140305141516.csv", "Civilit\xe9;...\r\n", false, hooks));
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].owner, kOwner);
    EXPECT_EQ(messages[0].text, c.message);
    EXPECT_EQ(messages[0].caption, u"Internet");
    EXPECT_EQ(messages[0].type, kInformation);
    EXPECT_EQ(AllFiles(), 0u);
    EXPECT_EQ(UntrustedRequests(), 0u) << "nothing crossed a refused handshake";
    EXPECT_EQ(beeps, c.published ? std::vector<UINT>{kSimpleBeep} : std::vector<UINT>{})
        << "only the beep of a fresh address";
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WebExportFailureTest,
    ::testing::Values(
        // WinINet logs in as it connects: a refused login is a connection that cannot be made.
        FailureCase{"wrong FTP password", "ftp://vorbel:Faux-2014@FTPHOST/", std::nullopt, kCannotContact},
        FailureCase{"not an FTP address", "http://vorbel:Depot-2014@FTPHOST:8080/", std::nullopt, kCannotStore},
        FailureCase{"file refused by the server", "ftp://lecteur:Lecture-2014@FTPHOST/", std::nullopt, kCannotStore},
        FailureCase{"upload server unreachable", "ftp://vorbel:Depot-2014@DOWNHOST/", std::nullopt, kCannotContact},
        FailureCase{"no address anywhere", std::nullopt, std::nullopt, kCannotContact},
        FailureCase{"HTTPS upload forbidden (403)", "https://localhost:HTTPSPORT/put/403/", std::nullopt, kCannotStore},
        FailureCase{"HTTPS upload server error (500)", "https://localhost:HTTPSPORT/put/500/", std::nullopt,
                    kCannotStore},
        FailureCase{"HTTPS upload server not trusted", "https://localhost:UNTRUSTEDPORT/put/201/", std::nullopt,
                    kCannotContact},
        FailureCase{"remembered address edited beyond its length", std::nullopt, std::u16string(300, u'6'),
                    kCannotContact}),
    [](const ::testing::TestParamInfo<FailureCase>& info) { return RowName(info.param.what); });

TEST_F(WebExportTest, APatientTooLongForTheBufferIsNotSent) {
    WebExportPatient patient = Dupont();
    patient.lastName = std::u16string(10200, u'A');
    const size_t requests = rig.Requests().size();
    ExportPatientToWeb(kOwner, patient, hooks);
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_EQ(messages[0].caption, u"Internet");
    EXPECT_NE(messages[0].text.find(u"trop longues"), std::u16string::npos) << ToUtf8(messages[0].text);
    EXPECT_EQ(rig.Requests().size(), requests);
    EXPECT_EQ(AllFiles(), 0u);
    EXPECT_EQ(beeps, std::vector<UINT>{});
}

// The one slow case: a server that takes the request and never answers. The receive bound set
// on the request handle ends the wait; the remembered address then serves.
TEST_F(WebExportTest, AHungInformationServerIsGivenUpAfterTheReceiveBound) {
    SetInfoServer(NetRig::HttpsRoot(rig.hungPort));
    Remember(L"PU", Encoded(rig.FtpUrl(kProdAccount)));
    const ULONGLONG start = GetTickCount64();
    ExportPatientToWeb(kOwner, Dupont(), hooks);
    const ULONGLONG elapsed = GetTickCount64() - start;
    EXPECT_EQ(messages, std::vector<Message>{});
    EXPECT_EQ(Files(kProdAccount).size(), 1u);
    const auto requests = rig.Requests();
    ASSERT_FALSE(requests.empty());
    EXPECT_EQ(requests.back().rfind("hung\t", 0), 0u) << "the request was sent, its answer never came";
    EXPECT_LT(elapsed, 25000u) << "10 s receive bound, not Wine's own";
}

// The caller is the button's thread: during an upload to a server that never answers it keeps
// answering sent messages, and the window it shows gives the export up at once, silently.
TEST_F(WebExportTest, AnUploadLeavesTheCallersThreadAnsweringAndCanBeGivenUp) {
    SetInfoServer(NetRig::HttpsRoot(rig.hungPort));
    Remember(L"PU", Encoded(rig.FtpUrl(kProdAccount)));
    HWND owner = CreateWindowExW(0, L"STATIC", L"Informations extraites", WS_POPUP, 0, 0, 200, 100, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(owner, nullptr);
    bool answered = false, progressShown = false;
    std::thread sender([&] {
        HWND progress = nullptr;
        progressShown = test::WaitUntil(
            [&] { return (progress = FindWindowW(L"VorbelWebExportProgress", nullptr)) != nullptr; }, 8000);
        Sleep(500);  // the request is on its way to the hung server
        DWORD_PTR ignored = 0;
        answered = SendMessageTimeoutW(owner, WM_NULL, 0, 0, SMTO_NORMAL, 2000, &ignored) != 0;
        if (progress) PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
    });
    const ULONGLONG start = GetTickCount64();
    ExportPatientToWeb(owner, Dupont(), hooks);
    const ULONGLONG elapsed = GetTickCount64() - start;
    sender.join();
    EXPECT_TRUE(progressShown) << "the export shows it is under way";
    EXPECT_TRUE(answered) << "the caller's thread answered during the upload";
    EXPECT_LT(elapsed, 8000u) << "given up at once, not at the receive bound";
    EXPECT_EQ(messages, std::vector<Message>{});
    EXPECT_EQ(beeps, std::vector<UINT>{});
    DestroyWindow(owner);
    Sleep(11000);  // the worker meets the receive bound; nothing is stored after it was given up
    EXPECT_EQ(Files(kProdAccount).size(), 0u);
}

// Given up before the patient goes out, by "Annuler" or by the 30 s bound, the export sends the
// server nothing more, and no file appears however long one waits. Once the patient is on its
// way, the bound no longer gives it up: the message is what the server made of it.
struct GiveUpCase {
    const char* what;
    std::u16string (*address)(const NetRig& rig);  // where the information server sends the file
    const char* server;                            // its name in the rig's logs
    const char* annulerOnceLogged;                 // press "Annuler" once this line is logged; none: wait
    bool stored;                                   // the export goes through
    DWORD settleMs;                                // how long a late file would take to appear
};

class WebExportGiveUpTest : public WebExportTest, public ::testing::WithParamInterface<GiveUpCase> {
protected:
    // Lines of either log naming the server.
    std::vector<std::string> Logged(const char* server) const {
        std::vector<std::string> lines;
        for (const auto& all : {rig.FtpCommands(), rig.Requests()}) {
            for (const std::string& line : all) {
                if (line.rfind(std::string(server) + "\t", 0) == 0) lines.push_back(line);
            }
        }
        return lines;
    }
};

TEST_P(WebExportGiveUpTest, SendsNothingMoreAndNeverSaysFailedForAFileThatArrives) {
    const GiveUpCase& c = GetParam();
    rig.ServeAddresses(c.address(rig), rig.FtpUrl(kTestAccount));
    const size_t loggedBefore = Logged(c.server).size();
    bool pressed = false;
    std::thread annuler([&] {
        if (!c.annulerOnceLogged) return;
        const std::string line = std::string(c.server) + "\t" + c.annulerOnceLogged;
        if (!test::WaitUntil(
                [&] {
                    const auto logged = Logged(c.server);
                    return std::find(logged.begin() + loggedBefore, logged.end(), line) != logged.end();
                },
                20000)) {
            return;
        }
        HWND progress = FindWindowW(L"VorbelWebExportProgress", nullptr);
        pressed = progress && PostMessageW(progress, WM_COMMAND, IDCANCEL, 0);
    });
    const ULONGLONG start = GetTickCount64();
    ExportPatientToWeb(nullptr, Dupont(), hooks);  // no owner: the progress window is one's own
    const ULONGLONG elapsed = GetTickCount64() - start;
    const std::vector<std::string> loggedAtTheEnd = Logged(c.server);
    annuler.join();
    if (c.annulerOnceLogged) {
        ASSERT_TRUE(pressed) << "the server never saw the export";
    }

    Sleep(c.settleMs);
    const std::vector<std::string> logged = Logged(c.server);
    const auto files = Files(kProdAccount);
    const auto putFiles = rig.PutFiles();
    if (c.stored) {
        EXPECT_EQ(messages, std::vector<Message>{}) << "never a failure for a file that arrives";
        EXPECT_EQ(beeps, (std::vector<UINT>{kSimpleBeep, kSimpleBeep})) << "a fresh address, then the upload";
        ASSERT_EQ(files.size(), 1u);
        EXPECT_EQ(test::ReadFileBytes(rig.FtpFile(kProdAccount, files[0])).size(), 106u) << "the whole file";
        EXPECT_GT(elapsed, 30000u) << "the bound passed while the patient was on its way";
    } else {
        if (c.annulerOnceLogged) {
            EXPECT_EQ(messages, std::vector<Message>{}) << "\"Annuler\" says nothing";
        } else {
            ASSERT_EQ(messages.size(), 1u);
            EXPECT_EQ(messages[0].text, kCannotContact);
            EXPECT_GE(elapsed, 30000u);
        }
        EXPECT_EQ(beeps, std::vector<UINT>{});
        EXPECT_EQ(files.size() + putFiles.size(), 0u) << "no file, even " << c.settleMs << " ms later";
        // Wine 8 still sends a PUT's headers after its session was closed; the body never follows.
        if (std::string(c.server) != "slowtls") {
            EXPECT_EQ(std::vector<std::string>(logged.begin() + loggedAtTheEnd.size(), logged.end()),
                      std::vector<std::string>{})
                << "what the server received once the export was given up";
        }
    }
}

INSTANTIATE_TEST_SUITE_P(
    Rows, WebExportGiveUpTest,
    ::testing::Values(GiveUpCase{"Annuler while the FTP server greets",
                                 [](const NetRig& r) { return NetRig::FtpUrl(kProdAccount, r.ftpSlowGreetingHost); },
                                 "slowgreeting", "CONNECT", false, 8000},
                      GiveUpCase{"Annuler while the HTTPS server shakes hands",
                                 [](const NetRig& r) { return NetRig::HttpsPutFolder(r.slowTlsPort, 201); }, "slowtls",
                                 "(accepted)", false, 8000},
                      // Greeting, login, TYPE: the bound passes while PASV waits, before anything is stored.
                      GiveUpCase{"the bound with every FTP reply 7 s late",
                                 [](const NetRig& r) { return NetRig::FtpUrl(kProdAccount, r.ftpSlow7Host); }, "slow7",
                                 nullptr, false, 16000},
                      // Greeting, login, TYPE, PASV: STOR leaves at 25 s, its replies come after the bound.
                      GiveUpCase{"the bound after the patient left, every FTP reply 5 s late",
                                 [](const NetRig& r) { return NetRig::FtpUrl(kProdAccount, r.ftpSlow5Host); }, "slow5",
                                 nullptr, true, 0}),
    [](const ::testing::TestParamInfo<GiveUpCase>& info) { return RowName(info.param.what); });

}  // namespace
}  // namespace vorbel
