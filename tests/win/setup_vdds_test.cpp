// Setup's VDDS-media choice: the programs the prefix's VDDS_MMI.INI registers, one stored by its
// section; a registry that lists none keeps the earlier choice with a message.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handoff/vdds_link.h"
#include "resources/resource.h"
#include "setup/setup_dialog.h"
#include "tests/win/support/setup_test_support.h"
#include "tests/win/support/ui_driver.h"
#include "tests/win/support/win_test_support.h"
#include "win/scoped.h"
#include "win/wide.h"

namespace vorbel {
namespace {

using test::IsChecked;
using test::ItemText;

std::wstring RegistryFile() { return ToWide(VddsRegistryPath()); }

// ASSERT_TRUE here returns only from this helper, so each caller wraps it in
// ASSERT_NO_FATAL_FAILURE to stop the test when the file could not be written.
void WriteRegistry(const std::string& bytes) { ASSERT_TRUE(test::WriteFileText(RegistryFile(), bytes)); }

// Shows the dialog modally through test::RunScripted, which drives it with the script; whatever
// RunScripted returns is passed back.
INT_PTR RunSetup(CSetupDialog& setup, const std::function<void(HWND)>& script) {
    return test::RunScripted([&] { return setup.DoModal(nullptr); }, test::kSetupTitle, script);
}

bool Shown(HWND d, int id) { return IsWindowVisible(GetDlgItem(d, id)) != FALSE; }

// Reads the combo box entries in display order, so the test checks both the names and their order.
std::vector<std::wstring> Listed(HWND d) {
    std::vector<std::wstring> items;
    HWND list = GetDlgItem(d, IDC_VDDS_PROGRAM);
    const int count = static_cast<int>(SendMessageW(list, CB_GETCOUNT, 0, 0));
    for (int i = 0; i < count; ++i) {
        wchar_t text[256] = {};
        SendMessageW(list, CB_GETLBTEXT, i, reinterpret_cast<LPARAM>(text));
        items.push_back(text);
    }
    return items;
}

// CB_GETCURSEL gives CB_ERR (-1) when no entry is selected.
int Chosen(HWND d) { return static_cast<int>(SendDlgItemMessageW(d, IDC_VDDS_PROGRAM, CB_GETCURSEL, 0, 0)); }

class SetupVddsTest : public test::SetupRegistryTest {
protected:
    void SetUp() override {
        SetupRegistryTest::SetUp();
        // Deleting the file first means no registry from an earlier test leaks in; a failed delete
        // of an absent file is ignored.
        DeleteFileW(RegistryFile().c_str());
    }
    void TearDown() override {
        DeleteFileW(RegistryFile().c_str());
        SetupRegistryTest::TearDown();
    }
};

// Only the [BVS] entries are expected in the list: IMAGO shows its NAME, and OTHER has no NAME, so
// its section name is shown. The stored value "other" still selects OTHER at index 1.
TEST_F(SetupVddsTest, ListsTheRegisteredProgramsAndStoresTheChosenSection) {
    ASSERT_NO_FATAL_FAILURE(
        WriteRegistry("[PVS]\r\nNAME1=PRAXIS\r\n[BVS]\r\nNAME1=IMAGO\r\nNAME2=OTHER\r\n[IMAGO]\r\nNAME=Imago 3D\r\n"
                      "PATDATIMPORT=C:\\Imago\\import.exe\r\n[OTHER]\r\nPATDATIMPORT=C:\\Other\\o.exe\r\n[PRAXIS]"
                      "\r\nNAME=Praxis\r\n"));
    Store(Setting::ProgramLocation, u"D:\\vx.exe");
    Store(Setting::VddsProgram, u"other");
    std::vector<std::wstring> items;
    // -2 differs from CB_ERR, so a script that never ran is told apart from an empty selection.
    int stored = -2;
    std::wstring label, programOfStored, programOfFirst;
    bool listShown = false, dataHidden = false, browseGreyed = false;
    CSetupDialog setup;
    RunSetup(setup, [&](HWND d) {
        test::Click(d, IDC_VDDS_MEDIA);
        items = Listed(d);
        stored = Chosen(d);
        label = ItemText(d, IDC_DATA_LOCATION_LABEL);
        programOfStored = ItemText(d, IDC_PROGRAM_LOCATION);
        listShown = Shown(d, IDC_VDDS_PROGRAM);
        dataHidden = !Shown(d, IDC_DATA_LOCATION) && !Shown(d, IDC_BROWSE_DATA);
        browseGreyed = !IsWindowEnabled(GetDlgItem(d, IDC_BROWSE_PROGRAM));
        // CB_SETCURSEL sends no CBN_SELCHANGE, so the test sends that notification itself to make
        // the dialog refresh the program location for the new choice.
        SendDlgItemMessageW(d, IDC_VDDS_PROGRAM, CB_SETCURSEL, 0, 0);
        SendMessageW(d, WM_COMMAND, MAKEWPARAM(IDC_VDDS_PROGRAM, CBN_SELCHANGE),
                     reinterpret_cast<LPARAM>(GetDlgItem(d, IDC_VDDS_PROGRAM)));
        programOfFirst = ItemText(d, IDC_PROGRAM_LOCATION);
        // Posted so the script does not block while OK closes the dialog; the wait ensures the
        // settings are read only after the dialog has gone.
        test::PostClick(d, IDOK);
        test::WaitUntil([&] { return !IsWindow(d); });
    });
    EXPECT_EQ(items, (std::vector<std::wstring>{L"Imago 3D", L"OTHER"})) << "imaging programs only, by NAME";
    EXPECT_EQ(stored, 1) << "the stored section, in any case";
    EXPECT_EQ(label, L"Programme inscrit (VDDS-media)");
    EXPECT_EQ(programOfStored, L"C:\\Other\\o.exe");
    EXPECT_TRUE(listShown);
    EXPECT_TRUE(dataHidden);
    EXPECT_TRUE(browseGreyed) << "the registry names the program";
    EXPECT_EQ(programOfFirst, L"C:\\Imago\\import.exe");
    EXPECT_EQ(Stored(Setting::ImagingTarget), u"7");
    EXPECT_EQ(Stored(Setting::VddsProgram), u"IMAGO");
    // The program field showed the registry's path, yet the stored location for other targets
    // stays as it was.
    EXPECT_EQ(Stored(Setting::ProgramLocation), u"D:\\vx.exe") << "kept for another target";

    // Opened again: the stored choice.
    bool vddsChecked = false;
    int again = -2;
    CSetupDialog reopened;
    // No click here: the dialog must open with VDDS-media already checked and IMAGO, index 0,
    // selected.
    RunSetup(reopened, [&](HWND d) {
        vddsChecked = IsChecked(d, IDC_VDDS_MEDIA);
        again = Chosen(d);
        programOfFirst = ItemText(d, IDC_PROGRAM_LOCATION);
    });
    EXPECT_TRUE(vddsChecked);
    EXPECT_EQ(again, 0);
    EXPECT_EQ(programOfFirst, L"C:\\Imago\\import.exe");
}

// A registry that is missing or lists no imaging program: the message says why, and the choice
// before the click stays, with its data row.
TEST_F(SetupVddsTest, ARegistryWithoutImagingProgramsKeepsTheEarlierChoice) {
    // Each case pairs a registry text, or null for no file, with the exact message the dialog must
    // show.
    const struct Case {
        const char* registry;  // null: none
        std::wstring message;
    } cases[] = {
        {nullptr, L"Aucun programme n'est inscrit pour VDDS-media : le fichier " + RegistryFile() +
                      L" est absent ou illisible."},
        {"[PVS]\r\nNAME1=PRAXIS\r\n",
         L"Aucun programme d'imagerie n'est inscrit pour VDDS-media dans " + RegistryFile() + L"."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.registry ? c.registry : "none");
        // Deleted on every pass so that the null case really has no file, whatever the previous
        // case wrote.
        DeleteFileW(RegistryFile().c_str());
        if (c.registry) {
            ASSERT_NO_FATAL_FAILURE(WriteRegistry(c.registry));
        }
        std::wstring message;
        bool cliniView = false, vdds = true, dataShown = false;
        CSetupDialog setup;
        RunSetup(setup, [&](HWND d) {
            // CliniView is chosen first so the choice that must survive the failed VDDS click is
            // known.
            test::Click(d, IDC_CLINIVIEW);
            // Posted because the message box blocks the dialog's thread; WaitForDialog then looks
            // on that thread for a window with the setup title other than d, waiting up to 5000
            // ms.
            test::PostClick(d, IDC_VDDS_MEDIA);
            HWND box = test::WaitForDialog(GetWindowThreadProcessId(d, nullptr), test::kSetupTitle, d, 5000);
            // Without a box the fields keep their defaults, and the expectations below fail.
            if (!box) return;
            message = test::ItemText(box, 0xFFFF);
            PostMessageW(box, WM_COMMAND, IDOK, 0);
            // The checks wait until the box is gone, so they see the dialog state after the click
            // was handled.
            test::WaitUntil([&] { return !IsWindow(box); });
            cliniView = IsChecked(d, IDC_CLINIVIEW);
            vdds = IsChecked(d, IDC_VDDS_MEDIA);
            dataShown = IsWindowVisible(GetDlgItem(d, IDC_DATA_LOCATION)) != FALSE;
        });
        EXPECT_EQ(message, c.message);
        EXPECT_TRUE(cliniView);
        EXPECT_FALSE(vdds);
        EXPECT_TRUE(dataShown);
    }
}

}  // namespace
}  // namespace vorbel
