/*
 * Drives the confirmation dialog for one patient link. On load it captures the patient, unless one
 * was passed in, and fills the three edits. For a template target it also shows the birth date and
 * sex that the templates use. On OK it hands the edited patient to the imaging program. The
 * captured patient is kept so that its command-line birth date and sex go along only while the
 * edited fields still name that patient. The outcome is overwritten only by a hand-off result, so
 * closing otherwise keeps its starting value.
 */
#include "app/confirmation_dialog.h"

#include "handoff/handoff.h"
#include "resources/resource.h"
#include "settings/diagnostic_log.h"
#include "settings/settings.h"
#include "settings/settings_store.h"
#include "text/text.h"
#include "win/wide.h"

namespace vorbel {

CConfirmationDialog::CConfirmationDialog(std::u16string commandLine)
    : Dialog(IDD_EXTRACTION), commandLine_(std::move(commandLine)) {}

// The outcome starts as Refused after a refused hand-off, so closing without OK reports that
// refusal rather than a plain cancel.
CConfirmationDialog::CConfirmationDialog(CapturedPatient captured, bool refusedBefore)
    : Dialog(IDD_EXTRACTION),
      captured_(std::move(captured)),
      outcome_(refusedBefore ? LinkOutcome::Refused : LinkOutcome::Cancelled) {}

bool CConfirmationDialog::DoDataExchange(Exchange direction) {
    TrimLog();
    if (direction == Exchange::Load) {
        LoadPatient();
        return true;
    }
    // Any direction other than Load is the OK path: it returns false only when the hand-off was
    // refused, with the outcome set to Refused.
    return HandOff();
}

void CConfirmationDialog::LoadPatient() {
    // The patient is captured only once: the constructor used after a refused hand-off already
    // holds it. Capturing here makes the dialog the owner of any box that shows the raw command
    // line.
    if (!captured_) captured_ = CapturePatient(hwnd(), commandLine_);
    SetItemText(IDC_CHART_NUMBER, captured_->fields.chartNumber);
    SetItemText(IDC_LAST_NAME, captured_->fields.lastName);
    SetItemText(IDC_FIRST_NAME, captured_->fields.firstName);
    ShowFurtherFieldsUsed();
    SetItemText(IDC_EXTRACTION_STATUS, u"");
}

PatientRecord CConfirmationDialog::EditedPatient() const {
    return {ItemText(IDC_CHART_NUMBER), ItemText(IDC_LAST_NAME), ItemText(IDC_FIRST_NAME)};
}

void CConfirmationDialog::ShowFurtherFieldsUsed() {
    if (ImagingTargetFromSetting(ReadSettingInt(Setting::ImagingTarget)) != ImagingTarget::Template) return;
    // A template that does not parse shows nothing more here; the hand-off names it at OK.
    const TemplateTargetParse parse = ParseTemplateTarget(ReadTemplateTargetSettings());
    showsBirthDate_ = parse.ok() && parse.value.Uses(TemplateField::BirthDate);
    showsSex_ = parse.ok() && parse.value.Uses(TemplateField::Sex);
    if (showsBirthDate_) {
        SetItemText(IDC_BIRTH_DATE, captured_->extras.birthDate);
        ShowWindow(Item(IDC_BIRTH_DATE_LABEL), SW_SHOWNA);
        ShowWindow(Item(IDC_BIRTH_DATE), SW_SHOWNA);
    }
    if (showsSex_) {
        HWND sex = Item(IDC_SEX);
        for (const wchar_t* choice : {L"", L"Masculin", L"Féminin"}) {
            SendMessageW(sex, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(choice));
        }
        const std::optional<int>& captured = captured_->extras.sex;
        // Combo index 0 is the empty choice, 1 Masculin and 2 Féminin. A captured sex of 0 selects
        // 1, any other value selects 2, and no value selects 0; for example, sex 1 selects index
        // 2.
        SendMessageW(sex, CB_SETCURSEL, captured ? (*captured == 0 ? 1 : 2) : 0, 0);
        ShowWindow(Item(IDC_SEX_LABEL), SW_SHOWNA);
        ShowWindow(sex, SW_SHOWNA);
    }
}

FurtherPatientFields CConfirmationDialog::FurtherFields() const {
    FurtherPatientFields further;
    const PatientRecord edited = EditedPatient();
    const PatientRecord& captured = captured_->fields;
    // Compared after trimming, so "Dupont " against "Dupont" counts as the same patient and keeps
    // the captured extras.
    const auto same = [](const std::u16string& a, const std::u16string& b) { return Trim(a) == Trim(b); };
    if (same(edited.chartNumber, captured.chartNumber) && same(edited.lastName, captured.lastName) &&
        same(edited.firstName, captured.firstName)) {
        further = FurtherFieldsOf(*captured_);
    }
    // Shown fields are what the user confirmed, whoever the patient now is.
    if (showsBirthDate_) further.birthDateText = ItemText(IDC_BIRTH_DATE);
    if (showsSex_) {
        const LRESULT choice = SendMessageW(Item(IDC_SEX), CB_GETCURSEL, 0, 0);
        // This reverses the mapping used at load: index 1 gives 0, index 2 gives 1, and index 0 or
        // no selection gives no sex.
        further.sex = choice == 1 ? std::optional<int>(0) : choice == 2 ? std::optional<int>(1) : std::nullopt;
    }
    return further;
}

bool CConfirmationDialog::HandOff() {
    switch (HandOffPatient(hwnd(), EditedPatient(), FurtherFields())) {
        case HandOffOutcome::Accepted: outcome_ = LinkOutcome::HandedOff; return true;
        case HandOffOutcome::NotStarted: outcome_ = LinkOutcome::NotStarted; return true;
        case HandOffOutcome::Refused: outcome_ = LinkOutcome::Refused; return false;
    }
    return false;
}

}  // namespace vorbel
