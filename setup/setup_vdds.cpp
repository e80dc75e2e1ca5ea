// Setup's row for VDDS-media: the imaging programs the practice's registry lists, one chosen.
#include "handoff/vdds_link.h"
#include "resources/resource.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "setup/setup_dialog.h"
#include "setup/imaging_choices.h"
#include "setup/setup_fields.h"
#include "text/ini_text.h"
#include "text/text.h"
#include "win/message_box.h"
#include "win/wide.h"

namespace vorbel {
// Keeps the registry's list and error for ShowVddsPrograms and RefuseVdds. An error blocks only a
// user's click. At opening it returns true so the stored target stays shown, and the error waits
// for OK, where RefuseVdds shows it.
bool CSetupDialog::ReadVddsPrograms(bool byUser) {
    VddsRegistryRead registry = ReadVddsRegistry();
    vddsPrograms_ = std::move(registry.programs);
    vddsError_ = std::move(registry.error);
    if (vddsError_.empty()) return true;
    // At opening, a target stored earlier stays shown: OK then says why it cannot be kept.
    if (!byUser) return true;
    ShowWarning(hwnd(), vddsError_, kSetupTitle);
    return false;
}

// Exactly one of two things is shown: the data edit with its browse button, or the VDDS program
// list.
void CSetupDialog::ShowVddsRow(bool shown) {
    ShowWindow(Item(IDC_DATA_LOCATION), shown ? SW_HIDE : SW_SHOWNA);
    ShowWindow(Item(IDC_BROWSE_DATA), shown ? SW_HIDE : SW_SHOWNA);
    ShowWindow(Item(IDC_VDDS_PROGRAM), shown ? SW_SHOWNA : SW_HIDE);
}

void CSetupDialog::ShowVddsPrograms() {
    SetItemText(IDC_DATA_LOCATION_LABEL, DataLocationLabel(ImagingTarget::VddsMedia));
    HWND list = Item(IDC_VDDS_PROGRAM);
    SendMessageW(list, CB_RESETCONTENT, 0, 0);
    // The first entry is preselected unless an entry's section matches the stored one by
    // SameIniName. If several match, the last one wins.
    int selected = vddsPrograms_.empty() ? -1 : 0;
    for (const VddsProgram& p : vddsPrograms_) {
        SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(VddsProgramLabel(p))));
        if (SameIniName(p.section, storedVddsProgram_)) selected = static_cast<int>(&p - vddsPrograms_.data());
    }
    // IT's choice that the registry does not list leaves none chosen: OK says so.
    if (policy_.Controls(Setting::VddsProgram) &&
        (selected < 0 || !SameIniName(vddsPrograms_[selected].section, storedVddsProgram_)))
        selected = -1;
    SendMessageW(list, CB_SETCURSEL, static_cast<WPARAM>(selected), 0);
    ShowChosenVddsProgram();
}

void CSetupDialog::ShowChosenVddsProgram() {
    // The program row follows the list: a listed entry shows its PATDATIMPORT, and no selection
    // shows an empty row.
    const auto index = static_cast<int>(SendMessageW(Item(IDC_VDDS_PROGRAM), CB_GETCURSEL, 0, 0));
    const bool known = index >= 0 && index < static_cast<int>(vddsPrograms_.size());
    SetItemText(IDC_PROGRAM_LOCATION, known ? vddsPrograms_[index].patDatImport : u"");
}

bool CSetupDialog::VddsChosen() const { return !targetKept_ && IsChecked(IDC_VDDS_MEDIA); }

bool CSetupDialog::RefuseVdds() {
    const auto index = static_cast<int>(SendMessageW(Item(IDC_VDDS_PROGRAM), CB_GETCURSEL, 0, 0));
    std::u16string refusal;
    // Refusals come in a fixed order: first a registry error, then no selection, then a section
    // the store cannot hold exactly. IT's section is not stored, so it is not checked.
    if (!vddsError_.empty()) {
        refusal = vddsError_;
    } else if (index < 0 || index >= static_cast<int>(vddsPrograms_.size())) {
        refusal = u"Choisissez le programme d'imagerie inscrit pour VDDS-media.";
    } else if (!policy_.Controls(Setting::VddsProgram) &&
               !CanStoreExactly(Setting::VddsProgram, vddsPrograms_[index].section)) {
        refusal = u"Le nom de section de ce programme ne peut pas être enregistré.";
    } else {
        return false;
    }
    ShowWarning(hwnd(), refusal, kSetupTitle);
    SetFocus(Item(IDC_VDDS_PROGRAM));
    return true;
}

void CSetupDialog::SaveVdds() {
    if (policy_.Controls(Setting::VddsProgram)) return;  // IT's value is not stored
    const auto index = static_cast<int>(SendMessageW(Item(IDC_VDDS_PROGRAM), CB_GETCURSEL, 0, 0));
    // Without a valid selection nothing is written. RefuseVdds has already refused such an OK.
    if (index < 0 || index >= static_cast<int>(vddsPrograms_.size())) return;
    storedVddsProgram_ = vddsPrograms_[index].section;
    WriteSetting(Setting::VddsProgram, storedVddsProgram_);
}

bool CSetupDialog::OnItemNotified(int id, int code) {
    // Only a selection change in the VDDS list is handled, and it updates the program row.
    if (id != IDC_VDDS_PROGRAM || code != CBN_SELCHANGE) return false;
    ShowChosenVddsProgram();
    return true;
}

}  // namespace vorbel
