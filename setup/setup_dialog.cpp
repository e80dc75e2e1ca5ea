/*
 * Drives the Setup dialog. OnInitDialog reads the locators and the stored convention once. Load
 * then fills every control from the store and the current policy, and ApplyPolicy greys what IT
 * fixed. A click on an offered target goes through SelectImagingProgram, which resets both
 * locations. A target without a button is shown by ShowKeptTarget and left untouched on OK. Save
 * runs RefuseUnstorable first and, only when nothing is refused, writes the locators, convention,
 * target and its locations, startup entry and check boxes in that order. Mouse messages and pick
 * buttons go to the field picker, whose completion reloads the dialog.
 */
#include "setup/setup_dialog.h"

#include <shlwapi.h>

#include "patient/command_line.h"
#include "handoff/handoff_formats.h"
#include "handoff/handoff_system.h"
#include "locator/field_locator.h"
#include "settings/policy_registry.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "text/text.h"
#include "setup/imaging_choices.h"
#include "setup/setup_fields.h"
#include "setup/startup_entry.h"
#include "setup/template_target_dialog.h"
#include "setup/vdds_registration.h"
#include "handoff/handoff.h"
#include "win/dpi.h"
#include "win/message_box.h"
#include "win/version_info.h"
#include "win/wide.h"

namespace vorbel {
namespace {

// Parallel to kCheckBoxSettings: the box at index i loads, greys and stores the setting at the
// same index, so both arrays must keep the same order and length.
constexpr int kCheckBoxes[] = {IDC_SKIP_CONFIRMATION, IDC_EXIT_MODE, IDC_SWAP_NAMES, IDC_POINT_ONLY};
constexpr Setting kCheckBoxSettings[] = {Setting::SkipConfirmation, Setting::ExitMode, Setting::SwapNames,
                                         Setting::PointOnlyMode};
// The settings behind the other program's templates. If policy controls any one of them,
// TemplatesFixed greys the whole template row.
constexpr Setting kTemplateSettings[] = {Setting::ArgumentTemplate, Setting::BridgeFilePath, Setting::BridgeFileContent,
                                         Setting::BridgeFileEncoding, Setting::BridgeXmlEscape};
constexpr char16_t kPolicyNote[] = u"Les réglages grisés sont fixés par l'administrateur.";
// After a kept target's note, which takes the row the policy note would have.
constexpr char16_t kPolicyNoteAfterTarget[] = u" ; les autres grisés : par l'administrateur";

// " (Version ß 1.2.3)": the running executable's file version, with the sign of a pre-release.
std::u16string VersionSuffix() {
    // Major and minor come from the high and low words of the most significant part, and the build
    // from the high word of the least significant. For example, 0x00010002 and 0x00030000 give "
    // (Version 1.2.3)".
    const OwnFileVersion version = GetOwnFileVersion();
    return std::u16string(u" (Version") + (version.prerelease ? u" ß" : u"") + u" " +
           DecimalText(HIWORD(version.mostSignificant)) + u"." + DecimalText(LOWORD(version.mostSignificant)) + u"." +
           DecimalText(HIWORD(version.leastSignificant)) + u")";
}

}  // namespace

// The picker shares locators_ with the dialog and calls Load after a pick, so the picked control's
// text shows at once.
CSetupDialog::CSetupDialog() : Dialog(IDD_SETUP), picker_(locators_, [this] { Load(); }) {}

CSetupDialog::~CSetupDialog() {
    // Releases the font UseTargetFont created, if it created one.
    if (targetFont_) DeleteObject(targetFont_);
}

bool CSetupDialog::OnInitDialog() {
    // Locators and the stored convention are read only here, not in Load, so a reload after a pick
    // keeps them until Save.
    for (int f = 0; f < kSetupFieldCount; ++f) locators_[f] = ReadSetting(kSetupFields[f].setting);
    storedConvention_ = ReadSetting(Setting::CommandLineConvention);
    Load();
    UseTargetFont();
    AppendVersionToTitle();
    ShowVddsRegistration(Item(IDC_VDDS_REGISTRATION));
    return true;
}

bool CSetupDialog::DoDataExchange(Exchange direction) {
    // A load direction reruns the full reload. Any other direction saves, and false from Save
    // reports a refusal.
    if (direction == Exchange::Load) {
        Load();
        return true;
    }
    return Save();
}

// Everything but the three locators and the stored convention comes from the store again, so a
// reload after a pick undoes edits not yet stored.
void CSetupDialog::Load() {
    // Policy is reread on every load, so ApplyPolicy and Save act on what was in force at the last
    // load.
    policy_ = CurrentPolicy();
    for (const SetupField& field : kSetupFields) {
        // The field's index into locators_ is its offset in kSetupFields.
        const std::u16string& locator = locators_[&field - kSetupFields];
        SetItemText(field.display, ReadLocatedField(locator, LocatorLookup::StructureFirst));
    }
    FillConventionList();

    // An offered target checks its button and shows its default locations. Any other target is
    // shown as kept, so OK does not overwrite it.
    const ImagingTarget target = ImagingTargetFromSetting(ReadSettingInt(Setting::ImagingTarget));
    templates_ = ReadTemplateTargetSettings();
    // Read before the target is selected, because ShowVddsPrograms preselects the registry entry
    // whose section matches it.
    storedVddsProgram_ = ReadSetting(Setting::VddsProgram);
    if (const OfferedTarget* offered = OfferedTargetFor(target)) {
        SelectImagingProgram(offered->button);
    } else {
        ShowKeptTarget(target);
    }
    const std::u16string data = ReadSetting(Setting::DataLocation);
    // Stored texts replace the defaults just shown, except in two rows: the template target's data
    // row keeps its template summary, and VDDS-media's program row keeps the registry's
    // PATDATIMPORT.
    if (!data.empty() && target != ImagingTarget::Template) SetItemText(IDC_DATA_LOCATION, data);
    const std::u16string program = ReadSetting(Setting::ProgramLocation);
    if (!program.empty() && target != ImagingTarget::VddsMedia) SetItemText(IDC_PROGRAM_LOCATION, program);
    const std::u16string* startup = policy_.Value(PolicyId::StartWithWindows);
    // A StartWithWindows policy decides the box, and any value but "0" checks it. Without that
    // policy, the box mirrors whether the startup entry exists.
    const bool starts = startup ? *startup != u"0" : StartupEntryPresent();
    SetChecked(IDC_STARTUP_ENTRY, starts);
    for (size_t i = 0; i < std::size(kCheckBoxes); ++i) {
        const bool on = ReadSettingInt(kCheckBoxSettings[i]) != 0;
        SetChecked(kCheckBoxes[i], on);
    }
    // Runs last, so fixed values overwrite what the store put in the rows.
    ApplyPolicy();
}

bool CSetupDialog::TemplatesFixed() const {
    for (Setting s : kTemplateSettings) {
        if (policy_.Controls(s)) return true;
    }
    return false;
}

void CSetupDialog::ApplyPolicy() {
    // Only disables. A control that policy does not fix keeps the enabled state that
    // SelectImagingProgram or ShowKeptTarget gave it, such as a kept target's disabled browse
    // buttons.
    const auto grey = [this](int id, bool fixed) {
        if (fixed) Enable(id, false);
    };
    for (const OfferedTarget& offered : kOfferedTargets) {
        // The offered buttons are re-enabled on every call unless policy fixes the target.
        Enable(offered.button, !policy_.Controls(Setting::ImagingTarget));
    }
    grey(IDC_CONVENTION, policy_.Controls(Setting::CommandLineConvention));
    Enable(IDC_PROGRAM_LOCATION, !policy_.Controls(Setting::ProgramLocation));
    grey(IDC_BROWSE_PROGRAM, policy_.Controls(Setting::ProgramLocation));
    // IT's program path is shown unless VDDS-media is chosen, since that row then shows the
    // registry's import program.
    if (const std::u16string* program = policy_.ForSetting(Setting::ProgramLocation); program && !VddsChosen())
        SetItemText(IDC_PROGRAM_LOCATION, *program);
    if (VddsChosen()) {
        // The registry names the program; IT may fix which one.
        Enable(IDC_BROWSE_PROGRAM, false);
        Enable(IDC_VDDS_PROGRAM, !policy_.Controls(Setting::VddsProgram));
    } else if (OtherProgramChosen()) {
        // The data row shows the templates there, edited in their own dialog.
        Enable(IDC_DATA_LOCATION, !TemplatesFixed());
        grey(IDC_BROWSE_DATA, TemplatesFixed());
    } else {
        Enable(IDC_DATA_LOCATION, !policy_.Controls(Setting::DataLocation));
        grey(IDC_BROWSE_DATA, policy_.Controls(Setting::DataLocation));
        if (const std::u16string* data = policy_.ForSetting(Setting::DataLocation))
            SetItemText(IDC_DATA_LOCATION, *data);
    }
    Enable(IDC_STARTUP_ENTRY, !policy_.Controls(PolicyId::StartWithWindows));
    for (size_t i = 0; i < std::size(kCheckBoxes); ++i) {
        Enable(kCheckBoxes[i], !policy_.Controls(kCheckBoxSettings[i]));
    }
    bool any = false;
    for (const PolicyDefinition& d : kPolicyDefinitions)
        any = any || (d.id != PolicyId::InfoServer && policy_.Controls(d.id));
    SetItemText(IDC_POLICY_NOTE, any ? kPolicyNote : u"");
    // Both notes share the row under the picture: a taller dialog no longer fits a screen at
    // 200 %. A kept target's note takes it and, when the installer set the target, also says
    // who greyed the rest.
    const bool byInstaller = !targetNote_.empty() && !policy_.Controls(Setting::ImagingTarget);
    SetItemText(IDC_TARGET_NOTE, any && byInstaller ? targetNote_ + kPolicyNoteAfterTarget : targetNote_);
    ShowWindow(Item(IDC_POLICY_NOTE), any && targetNote_.empty() ? SW_SHOWNA : SW_HIDE);
}

void CSetupDialog::FillConventionList() {
    HWND list = Item(IDC_CONVENTION);
    // Labels are added only on the first fill, so later reloads do not duplicate them.
    if (SendMessageW(list, CB_GETCOUNT, 0, 0) == 0) {
        for (std::u16string_view label : kCommandLineFormatLabels) {
            const std::u16string text(label);
            SendMessageW(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(W(text)));
        }
    }
    // An index outside the list leaves it without a selection.
    const int index = DecodeConventionIndex(ParseDecimalInt(storedConvention_));
    SendMessageW(list, CB_SETCURSEL, index >= 0 && index < kCommandLineFormatCount ? index : -1, 0);
    RECT r;
    GetWindowRect(list, &r);
    // The drop-down list is one and a half times the box's width so long labels fit. For example,
    // a box 200 pixels wide gets a 300-pixel list.
    SendMessageW(list, CB_SETDROPPEDWIDTH, (r.right - r.left) * 3 / 2, 0);
}

void CSetupDialog::SelectImagingProgram(int button, bool byUser) {
    const OfferedTarget* offered = OfferedTargetOfButton(button);
    if (!offered) return;
    // VDDS-media needs its registry read first. If a user's click is refused, the buttons go back
    // to chosenButton_ (none when it is 0) and nothing else changes.
    if (offered->target == ImagingTarget::VddsMedia && !ReadVddsPrograms(byUser)) {
        for (const OfferedTarget& other : kOfferedTargets) SetChecked(other.button, other.button == chosenButton_);
        return;
    }
    chosenButton_ = button;
    // Choosing an offered target ends a kept one: its note is cleared and the browse buttons come
    // back.
    targetKept_ = false;
    for (const OfferedTarget& other : kOfferedTargets) {
        SetChecked(other.button, other.button == button);
    }
    targetNote_.clear();
    SetItemText(IDC_TARGET_NOTE, u"");
    Enable(IDC_BROWSE_PROGRAM, true);
    Enable(IDC_BROWSE_DATA, true);
    // For VDDS-media the program list takes the data row's place.
    ShowVddsRow(offered->target == ImagingTarget::VddsMedia);
    if (offered->target == ImagingTarget::VddsMedia) {
        ShowVddsPrograms();
        ApplyPolicy();
        return;
    }
    if (offered->target == ImagingTarget::Template) {
        ShowOtherProgram();
        ApplyPolicy();
        return;
    }
    // Plain targets get their label, their default data location (empty when there is none) and
    // their default program path, discarding what was shown.
    SetItemText(IDC_DATA_LOCATION_LABEL, DataLocationLabel(offered->target));
    SetItemText(IDC_DATA_LOCATION, DefaultDataLocation(offered->target).value_or(u""));
    SetItemText(IDC_PROGRAM_LOCATION, std::u16string(DefaultProgramPath(offered->target)));
    ApplyPolicy();
}

const OfferedTarget* CSetupDialog::CheckedTarget() const {
    for (const OfferedTarget& offered : kOfferedTargets) {
        if (IsChecked(offered.button)) return &offered;
    }
    return nullptr;
}

void CSetupDialog::ShowKeptTarget(ImagingTarget target) {
    targetKept_ = true;
    // With chosenButton_ at 0, a VDDS click refused later re-checks no button.
    chosenButton_ = 0;
    for (const OfferedTarget& offered : kOfferedTargets) SetChecked(offered.button, false);
    ShowVddsRow(false);
    targetNote_ = KeptTargetNote(target, policy_.Controls(Setting::ImagingTarget));
    SetItemText(IDC_TARGET_NOTE, targetNote_);
    SetItemText(IDC_DATA_LOCATION_LABEL, DataLocationLabel(target));
    // What the hand-off would use: the stored texts replace these when there are any.
    SetItemText(IDC_DATA_LOCATION, DefaultDataLocation(target).value_or(u""));
    SetItemText(IDC_PROGRAM_LOCATION, std::u16string(DefaultProgramPath(target)));
    // Both locations belong to the kept target: choosing others would not be stored.
    Enable(IDC_BROWSE_PROGRAM, false);
    Enable(IDC_BROWSE_DATA, false);
}

bool CSetupDialog::OtherProgramChosen() const { return IsChecked(IDC_OTHER_PROGRAM); }

// Another program has no default: the practice names it, and its templates stay as they were.
void CSetupDialog::ShowOtherProgram() {
    SetItemText(IDC_DATA_LOCATION_LABEL, DataLocationLabel(ImagingTarget::Template));
    // The data row shows the working copy's summary rather than a path, and the program is left
    // empty for the user to name.
    SetItemText(IDC_DATA_LOCATION, TemplateTargetSummary(templates_));
    SetItemText(IDC_PROGRAM_LOCATION, u"");
}

void CSetupDialog::EditOtherProgramTemplates() {
    // The sub-dialog changes templates_ only when it is confirmed. The program row is passed in
    // for its preview.
    CTemplateTargetDialog dialog(templates_, ItemText(IDC_PROGRAM_LOCATION));
    if (dialog.DoModal(hwnd()) == IDOK) SetItemText(IDC_DATA_LOCATION, TemplateTargetSummary(templates_));
}

bool CSetupDialog::RefuseOtherProgram() {
    std::optional<std::u16string> refusal;
    // An empty program is refused before the templates are checked, so only one message shows.
    // Both refusals focus the data row's button, which opens the templates.
    if (ItemText(IDC_PROGRAM_LOCATION).empty()) {
        // \u00a0: the no-break space French puts inside « », escaped as it looks like a plain one.
        refusal = u"Choisissez le programme d'imagerie à lancer («\u00a0Emplacement du programme\u00a0»).";
    } else {
        refusal = TemplateTargetRefusal(templates_);
    }
    if (!refusal) return false;
    ShowWarning(hwnd(), *refusal, kSetupTitle);
    SetFocus(Item(IDC_BROWSE_DATA));
    return true;
}

bool CSetupDialog::RefuseUnstorable() {
    for (const SetupField& field : kSetupFields) {
        // Each locator is checked before anything is written, so a refusal leaves the whole store
        // unchanged.
        if (CanStoreExactly(field.setting, locators_[&field - kSetupFields])) continue;
        const std::u16string text = u"Le contrôle désigné pour « " + std::u16string(field.label) +
                                    u" » ne peut pas être enregistré : sa description contient des caractères que "
                                    u"Vorbel ne sait pas conserver.\n\nDésignez un autre contrôle, ou videz ce champ "
                                    u"avec le bouton « + ».";
        ShowWarning(hwnd(), text, kSetupTitle);
        SetFocus(Item(field.pick));
        return true;
    }
    // A label of 0 marks the program row, whose name is fixed text. The data row's name is read
    // from its label, which changes with the target.
    const struct {
        int edit;
        int label;
        Setting setting;
    } paths[] = {{IDC_PROGRAM_LOCATION, 0, Setting::ProgramLocation},
                 {IDC_DATA_LOCATION, IDC_DATA_LOCATION_LABEL, Setting::DataLocation}};
    for (const auto& path : paths) {
        // The loop breaks rather than continues because this condition holds for both rows alike.
        if (targetKept_ || VddsChosen()) break;  // neither is stored
        // The other program's row shows its templates, which are checked on their own.
        if (path.setting == Setting::DataLocation && OtherProgramChosen()) continue;
        if (policy_.Controls(path.setting)) continue;  // IT's value is not stored
        if (CanStoreExactly(path.setting, ItemText(path.edit))) continue;
        const std::u16string name = path.label ? ItemText(path.label) : u"Emplacement du programme";
        const std::u16string text = u"Le chemin « " + name +
                                    u" » ne peut pas être enregistré : il est trop long ou contient des caractères "
                                    u"que Vorbel ne sait pas conserver.\n\nChoisissez un autre emplacement.";
        ShowWarning(hwnd(), text, kSetupTitle);
        SetFocus(Item(path.edit));
        return true;
    }
    // VDDS-media is checked against its registry list. Other targets fall through to the template
    // check.
    if (VddsChosen()) return RefuseVdds();
    // Templates IT fixed are checked at the hand-off, not held against the user here.
    return OtherProgramChosen() && !TemplatesFixed() && RefuseOtherProgram();
}

bool CSetupDialog::Save() {
    // Refusals come before any write, so a refused OK stores nothing.
    if (RefuseUnstorable()) return false;
    for (const SetupField& field : kSetupFields) WriteSetting(field.setting, locators_[&field - kSetupFields]);
    // CB_GETCURSEL gives -1 when nothing is selected. EncodeConventionIndex decides what is stored
    // for that.
    const int index = static_cast<int>(SendMessageW(Item(IDC_CONVENTION), CB_GETCURSEL, 0, 0));
    storedConvention_ = DecimalText(EncodeConventionIndex(index));
    WriteSetting(Setting::CommandLineConvention, storedConvention_);
    // A target set by the installer stays with its program and data location, unless the user
    // picked an offered one.
    if (!targetKept_) {
        const OfferedTarget* checked = CheckedTarget();
        // With no button checked, the first offered target is stored.
        const OfferedTarget* chosen = checked ? checked : &kOfferedTargets[0];
        // VDDS-media's program is the registry's: the stored locations stay for another target.
        const bool vdds = chosen->target == ImagingTarget::VddsMedia;
        if (!vdds) WriteSetting(Setting::ProgramLocation, ItemText(IDC_PROGRAM_LOCATION));
        WriteSetting(Setting::ImagingTarget, DecimalText(StoredValue(chosen->target)));
        if (vdds) {
            SaveVdds();
        } else if (chosen->target == ImagingTarget::Template) {
            WriteTemplateTargetSettings(templates_);
        } else {
            WriteSetting(Setting::DataLocation, ItemText(IDC_DATA_LOCATION));
        }
    }
    // The entry follows IT's choice at each start, not the user's box.
    if (!policy_.Controls(PolicyId::StartWithWindows)) UpdateStartupEntry(IsChecked(IDC_STARTUP_ENTRY));
    for (size_t i = 0; i < std::size(kCheckBoxes); ++i)
        WriteSetting(kCheckBoxSettings[i], IsChecked(kCheckBoxes[i]) ? u"1" : u"0");
    return true;
}

bool CSetupDialog::BrowseFileInto(int edit, const wchar_t* defaultExtension, const wchar_t* title) {
    // With no file chooser there is nothing to browse, and false leaves the edit unchanged.
    if (!choosers.browseFile) return false;
    wchar_t file[MAX_PATH] = {};
    // The current text, cut to MAX_PATH, seeds the file name. With its file part cut off, it also
    // seeds the starting folder: C:\Prog\app.exe starts in C:\Prog\.
    lstrcpynW(file, W(ItemText(edit)), MAX_PATH);
    wchar_t folder[MAX_PATH];
    lstrcpynW(folder, file, MAX_PATH);
    *PathFindFileNameW(folder) = L'\0';
    static const wchar_t kNoFilter[] = L"\0";
    if (!choosers.browseFile(hwnd(), file, MAX_PATH, folder, defaultExtension, kNoFilter, title)) return false;
    // Ends the buffer with a NUL whatever the chooser left in its last slot.
    file[MAX_PATH - 1] = L'\0';
    SetItemText(edit, U(file));
    return true;
}

void CSetupDialog::BrowseProgram() {
    // A kept target's locations are not stored, so browsing does nothing for it.
    if (targetKept_) return;
    // With no button checked, CliniView's title, as before.
    const OfferedTarget* checked = CheckedTarget();
    const OfferedTarget* chosen = checked ? checked : OfferedTargetFor(ImagingTarget::CliniView);
    BrowseFileInto(IDC_PROGRAM_LOCATION, L"EXE", W(std::u16string(RowOf(chosen->target).programTitle)));
}

void CSetupDialog::BrowseData() {
    if (targetKept_) return;
    // Each target has its own chooser: the template dialog, a VIXWIN folder, or the CliniView .ini
    // file. Any other target has nothing to browse.
    if (OtherProgramChosen()) {
        EditOtherProgramTemplates();
    } else if (IsChecked(IDC_VIXWIN)) {
        if (!choosers.browseFolder) return;
        wchar_t displayName[MAX_PATH] = {};
        BROWSEINFOW info = {};
        info.hwndOwner = hwnd();
        info.pszDisplayName = displayName;
        info.lpszTitle = L"Données VIXWIN";
        info.ulFlags = BIF_RETURNONLYFSDIRS | BIF_RETURNFSANCESTORS | BIF_EDITBOX | BIF_NEWDIALOGSTYLE;
        if (std::optional<std::u16string> folder = choosers.browseFolder(info)) SetItemText(IDC_DATA_LOCATION, *folder);
    } else if (IsChecked(IDC_CLINIVIEW)) {
        BrowseFileInto(IDC_DATA_LOCATION, L"INI", L"Fichier CliniView.ini");
    }
}

void CSetupDialog::UseTargetFont() {
    LOGFONTW font = {};
    if (!GetObjectW(GetStockObject(DEFAULT_GUI_FONT), sizeof(font), &font)) return;
    // Semi-bold at one and a half times the stock height. For example, -11 becomes -16, then -32
    // on a 192-DPI monitor when the system is at 96 DPI.
    font.lfWeight = 600;
    font.lfHeight = font.lfHeight * 3 / 2;
    // The stock font is sized for the system's scale; the dialog may open on a monitor of another.
    font.lfHeight = MulDiv(font.lfHeight, static_cast<int>(DpiOfWindow(hwnd())), static_cast<int>(SystemDpi()));
    targetFont_ = CreateFontIndirectW(&font);
    // If the font cannot be created, the controls keep their own font.
    if (!targetFont_) return;
    for (const SetupField& field : kSetupFields) {
        // The enlarged font goes to each field's target text and its pick button.
        SendDlgItemMessageW(hwnd(), field.target, WM_SETFONT, reinterpret_cast<WPARAM>(targetFont_), TRUE);
        SendDlgItemMessageW(hwnd(), field.pick, WM_SETFONT, reinterpret_cast<WPARAM>(targetFont_), TRUE);
    }
}

void CSetupDialog::AppendVersionToTitle() {
    wchar_t title[256] = {};
    // A title longer than 255 characters is cut before the version is appended.
    GetWindowTextW(hwnd(), title, 256);
    SetWindowTextW(hwnd(), W(U(title) + VersionSuffix()));
}

bool CSetupDialog::OnMessage(UINT msg, WPARAM, LPARAM lp, INT_PTR&) {
    // Signed shorts keep coordinates left of or above the client area negative, as they are when a
    // drag leaves the dialog.
    const POINT point = {static_cast<short>(LOWORD(lp)), static_cast<short>(HIWORD(lp))};
    switch (msg) {
        case WM_LBUTTONDOWN: picker_.OnButtonDown(hwnd(), point); return false;
        case WM_MOUSEMOVE: picker_.OnMouseMove(hwnd(), point); return false;
        case WM_LBUTTONUP: picker_.OnButtonUp(hwnd()); return false;
        case WM_CAPTURECHANGED: picker_.OnCaptureChanged(hwnd()); return false;
        default: return false;
    }
}

bool CSetupDialog::OnButtonClicked(int id) {
    switch (id) {
        case IDC_BROWSE_PROGRAM: BrowseProgram(); return true;
        case IDC_BROWSE_DATA: BrowseData(); return true;
        case IDC_VDDS_REGISTRATION: ToggleVddsRegistration(hwnd(), Item(IDC_VDDS_REGISTRATION)); return true;
        default:
            if (OfferedTargetOfButton(id)) {
                // Every click, even on the program already chosen, resets both locations.
                SelectImagingProgram(id, true);
                return true;
            }
            // A pick button starts picking for the field at its index in kSetupFields.
            for (int f = 0; f < kSetupFieldCount; ++f) {
                if (id != kSetupFields[f].pick) continue;
                picker_.OnPick(hwnd(), f);
                return true;
            }
            return false;
    }
}

void CSetupDialog::OnCancel() {
    // Escape during a drag abandons the drag, not Setup.
    if (picker_.Dragging()) {
        picker_.CancelDrag(hwnd());
        return;
    }
    Dialog::OnCancel();
}

}  // namespace vorbel
