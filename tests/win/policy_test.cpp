// Machine-wide policy against the real registry: it wins at every read, is never stored, and a
// value that is wrong is ignored with a line in the log.
#include <gtest/gtest.h>

#include "handoff/policy_templates.h"
#include "handoff/web_export.h"
#include "settings/diagnostic_log.h"
#include "settings/policy_registry.h"
#include "settings/settings.h"
#include "text/text.h"
#include "setup/startup_entry.h"
#include "tests/win/support/policy_support.h"
#include "tests/win/support/settings_fixture.h"
#include "tests/win/support/win_test_support.h"
#include "win/wide.h"

namespace vorbel {
namespace {

using test::ClearPolicy;
using test::SetPolicy;

// The same path under both roots: Clean deletes the "Vorbel" value from the user's and from the
// machine's Run key, and the start-up cases below write test entries under either.
const std::wstring kRunKey = L"Software\\Microsoft\\Windows\\CurrentVersion\\Run";

// Adds the policy values and both Run entries to the base fixture's cleanup, so each test begins
// with no policy and no start-up entry at all.
class PolicyTest : public test::SettingsTest {
protected:
    void SetUp() override {
        // Cleaning first means leftovers from an earlier test that failed halfway cannot decide
        // this one; the template check is installed after it, for every test.
        Clean();
        SetPolicyTemplateCheck(CheckPolicyTemplate);
    }
    void TearDown() override { Clean(); }
    // The settings, and the policy and start-up entries beside them.
    static void Clean() {
        SettingsTest::Clean();
        ClearPolicy();
        // A root whose Run key cannot be opened for setting values has nothing to delete. A
        // missing "Vorbel" value makes RegDeleteValueW fail, and that failure is ignored.
        for (HKEY root : {HKEY_CURRENT_USER, HKEY_LOCAL_MACHINE}) {
            HKEY run = nullptr;
            if (RegOpenKeyExW(root, kRunKey.c_str(), 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
                RegDeleteValueW(run, L"Vorbel");
                RegCloseKey(run);
            }
        }
    }
    // The user's own value, read past the policy.
    static std::u16string Users(Setting s) { return ReadStoredSetting(s).value_or(u"(absent)"); }
    // Counts occurrences and lets them overlap, because the next search starts one unit past the
    // last match: Count(u"aaa", u"aa") gives 2. The tests use it to show that a log line appears
    // exactly once.
    static size_t Count(const std::u16string& text, const std::u16string& part) {
        size_t n = 0;
        for (size_t at = text.find(part); at != std::u16string::npos; at = text.find(part, at + 1)) ++n;
        return n;
    }
};

// Three layers for ProgramLocation: the user's stored value, an HKCU policy and an HKLM policy.
// The reads must give HKLM, then HKCU once HKLM is cleared, then the user's own value.
TEST_F(PolicyTest, TheMachineWinsOverTheUserAndNeitherIsStored) {
    WriteSetting(Setting::ProgramLocation, u"C:\\mine\\rx.exe");
    WriteSetting(Setting::ImagingTarget, u"0");
    SetPolicy(HKEY_CURRENT_USER, L"ProgramLocation", L"C:\\hkcu\\rx.exe");
    SetPolicy(HKEY_LOCAL_MACHINE, L"ProgramLocation", L"C:\\hklm\\rx.exe");
    SetPolicy(HKEY_LOCAL_MACHINE, L"ImagingTarget", 4);
    SetPolicy(HKEY_LOCAL_MACHINE, L"CommandLineConvention", 3);

    EXPECT_EQ(ReadSetting(Setting::ProgramLocation), u"C:\\hklm\\rx.exe");
    EXPECT_EQ(ReadSettingInt(Setting::ImagingTarget), 4);
    EXPECT_EQ(ReadSetting(Setting::CommandLineConvention), u"243");  // index 3, as stored
    EXPECT_EQ(ReadSettingWithDefault(Setting::ProgramLocation, u"C:\\default.exe"), u"C:\\hklm\\rx.exe");
    // Writes made while a policy is in force must not reach the store: Users reads past the policy
    // and still finds the values written before.
    WriteSetting(Setting::ProgramLocation, u"C:\\other.exe");
    WriteSetting(Setting::ImagingTarget, u"1");
    EXPECT_EQ(Users(Setting::ProgramLocation), u"C:\\mine\\rx.exe");
    EXPECT_EQ(Users(Setting::ImagingTarget), u"0");
    // The user never stored a convention, so finding it absent shows that reading the policy value
    // did not write it to the store.
    EXPECT_EQ(Users(Setting::CommandLineConvention), u"(absent)");
    EXPECT_NE(TheDiagnosticLog().Text().find(u"Policy ProgramLocation -> C:\\hklm\\rx.exe\r\n"), std::u16string::npos);

    // Clearing the policy again at the end returns the values first stored, not the ones written
    // at 355-356, so those writes were dropped.
    ClearPolicy();
    SetPolicy(HKEY_CURRENT_USER, L"ProgramLocation", L"C:\\hkcu\\rx.exe");
    EXPECT_EQ(ReadSetting(Setting::ProgramLocation), u"C:\\hkcu\\rx.exe");
    ClearPolicy();
    EXPECT_EQ(ReadSetting(Setting::ProgramLocation), u"C:\\mine\\rx.exe");
    EXPECT_EQ(ReadSettingInt(Setting::ImagingTarget), 0);
}

// Each policy is wrong in its own way: 9 is out of range, ProgramLocation is a DWORD instead of a
// string, and the template's brace is not closed. BridgeFileContent, given as lines, is valid and
// reads joined by "\r\n".
TEST_F(PolicyTest, AWrongValueIsIgnoredWithOneLineAndTheUsersSettingApplies) {
    WriteSetting(Setting::ImagingTarget, u"1");
    WriteSetting(Setting::ProgramLocation, u"C:\\mine\\rx.exe");
    WriteSetting(Setting::ArgumentTemplate, u"-n {NOM}");
    SetPolicy(HKEY_LOCAL_MACHINE, L"ImagingTarget", 9);
    SetPolicy(HKEY_LOCAL_MACHINE, L"ProgramLocation", 5);
    SetPolicy(HKEY_LOCAL_MACHINE, L"ArgumentTemplate", L"-n {NOM");
    test::SetPolicyLines(HKEY_LOCAL_MACHINE, L"BridgeFileContent", {L"[Patient]", L"ID={DOSSIER}"});
    // Reading twice lets the counts below show that each ignored policy is logged once, not once
    // per read.
    for (int read = 0; read < 2; ++read) {
        EXPECT_EQ(ReadSettingInt(Setting::ImagingTarget), 1);
        EXPECT_EQ(ReadSetting(Setting::ProgramLocation), u"C:\\mine\\rx.exe");
        EXPECT_EQ(ReadSetting(Setting::ArgumentTemplate), u"-n {NOM}");
        EXPECT_EQ(ReadSetting(Setting::BridgeFileContent), u"[Patient]\r\nID={DOSSIER}");
    }
    const std::u16string& log = TheDiagnosticLog().Text();
    EXPECT_EQ(Count(log, u"Policy ImagingTarget (HKLM) ignored: out of range -1..7: 9\r\n"), 1u) << ToUtf8(log);
    EXPECT_EQ(Count(log, u"Policy ProgramLocation (HKLM) ignored: not REG_SZ\r\n"), 1u);
    // Only the prefix is matched, because the reason that follows comes from the template check.
    EXPECT_EQ(Count(log, u"Policy ArgumentTemplate (HKLM) ignored: "), 1u);
}

// Group Policy writes the 64-bit view, the x86 package the 32-bit one: both must reach Vorbel,
// whichever build runs. They do because the machine holds one Software\Policies for both views.
TEST_F(PolicyTest, BothRegistryViewsReachVorbel) {
    const struct Case {
        const char* name;
        REGSAM view;
    } cases[] = {{"64-bit view", KEY_WOW64_64KEY}, {"32-bit view", KEY_WOW64_32KEY}};
    // Clean between the cases, so the value written in the first view cannot answer for the
    // second.
    for (const Case& c : cases) {
        Clean();
        SetPolicy(HKEY_LOCAL_MACHINE, L"ImagingTarget", 4, c.view);
        EXPECT_EQ(ReadSettingInt(Setting::ImagingTarget), 4) << c.name;
    }
}

TEST_F(PolicyTest, TheInformationServerFollowsThePolicy) {
    // Taken before any policy is set. After the ftp value is refused, the address falls back to
    // this one, not to the https value that was accepted before it.
    const std::u16string before = InformationServerUrl();
    SetPolicy(HKEY_LOCAL_MACHINE, L"InfoServer", L"https://info.cabinet.example/");
    EXPECT_EQ(InformationServerUrl(), u"https://info.cabinet.example/");
    SetPolicy(HKEY_LOCAL_MACHINE, L"InfoServer", L"ftp://info.cabinet.example/");
    EXPECT_EQ(InformationServerUrl(), before);
}

TEST_F(PolicyTest, TheUsersRunEntryFollowsThePolicyAtStart) {
    const struct Case {
        const char* name;
        // -1 sets no StartWithWindows policy at all. 0 and 1 are written as a DWORD.
        int policy;  // -1: none
        bool userEntry, machineEntry;
        bool expected;
    } cases[] = {
        {"no policy keeps an entry", -1, true, false, true},
        {"no policy writes none", -1, false, false, false},
        {"0 removes the user's entry", 0, true, false, false},
        {"1 writes the user's entry", 1, false, false, true},
        {"1 with the machine's entry writes none", 1, false, true, false},
    };
    for (const Case& c : cases) {
        Clean();
        if (c.policy >= 0) SetPolicy(HKEY_LOCAL_MACHINE, L"StartWithWindows", static_cast<DWORD>(c.policy));
        const std::wstring path = L"\"C:\\Program Files\\Vorbel\\Vorbel.exe\"";
        if (c.userEntry) {
            // The byte count includes the terminating zero, at two bytes per wchar_t.
            test::WriteRawValue(HKEY_CURRENT_USER, kRunKey, L"Vorbel", REG_SZ, path.c_str(), (path.size() + 1) * 2);
        }
        if (c.machineEntry) {
            test::WriteRawValue(HKEY_LOCAL_MACHINE, kRunKey, L"Vorbel", REG_SZ, path.c_str(), (path.size() + 1) * 2);
        }
        // Applies the policy as the program does at start, then checks only the user's Run entry.
        ApplyStartupPolicy();
        EXPECT_EQ(StartupEntryPresent(), c.expected) << c.name;
    }
}

}  // namespace
}  // namespace vorbel
