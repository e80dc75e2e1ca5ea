#include "handoff/handoff.h"

#include <iterator>
#include <memory>

#include "handoff/file_error_message.h"
#include "handoff/handoff_files.h"
#include "handoff/handoff_system.h"
#include "handoff/program_command.h"
#include "handoff/program_start.h"
#include "handoff/template_target.h"
#include "handoff/vdds_link.h"
#include "handoff/web_export.h"
#include "settings/log_file.h"
#include "settings/settings.h"
#include "text/text.h"
#include "win/error_beep.h"
#include "win/keys.h"
#include "win/message_box.h"
#include "win/module_path.h"
#include "win/wide.h"

namespace vorbel {
namespace {

// One hand-off as it goes: what was captured, then what its target built from it.
struct HandOff {
    HWND owner;
    const HandOffHooks& hooks;
    const FurtherPatientFields& further;
    ImagingTarget target;
    std::u16string program{};       // the program setting, or its default
    std::u16string dataLocation{};  // for a target that reads one
    PatientRecord patient{};        // trimmed
    std::optional<CalendarDate> birthDate{};
    std::u16string tail{};  // what follows the program on its command line
    std::optional<ProgramStart> start{};
    // Built by one target for its write.
    std::u16string vixWinFolder{};
    std::u16string station{};
    std::optional<TemplateTarget> templates{};
    TemplateHandOff filled{};
    std::u16string vddsLabel{};
    std::u16string exchangeFile{};
    std::unique_ptr<ExchangeFileHolder> exchangeHolder{};  // deletes the file however the link ends
};

// A target's steps. build may refuse, with the message shown, before anything is written; write
// hands over the files, a failure named in a message; start starts the program.
using BuildStep = std::optional<std::u16string> (*)(HandOff&);
using WriteStep = std::optional<std::u16string> (*)(HandOff&);
using StartStep = HandOffOutcome (*)(HandOff&);

// Started once, never again: what was written stays, being this patient's.
HandOffOutcome StartProgram(HandOff& h) {
    const unsigned long error = h.start ? StartImagingProgram(*h.start, h.hooks.idleWaitMs) : ERROR_FILE_NOT_FOUND;
    if (error) {
        h.hooks.showFileError(h.owner, ProgramNotStartedMessage(h.program, error));
        return HandOffOutcome::NotStarted;
    }
    return HandOffOutcome::Accepted;
}

std::optional<std::u16string> BuildVixWin(HandOff& h) {
    if (ChartNumberLeavesImagesRoot(h.patient.chartNumber)) return ChartNumberNotAFolderMessage(h.patient.chartNumber);
    VixWinLaunch launch = BuildVixWinLaunch(u"", h.dataLocation, h.patient, SystemAnsiLookAlike);
    h.vixWinFolder = std::move(launch.patientFolder);
    h.tail = std::move(launch.commandLine);
    return std::nullopt;
}

std::optional<std::u16string> WriteVixWin(HandOff& h) {
    CreateVixWinFolders(h.dataLocation, h.vixWinFolder);
    return std::nullopt;
}

std::optional<std::u16string> WriteCliniView(HandOff& h) { return WriteCliniViewEntries(h.dataLocation, h.patient); }

std::optional<std::u16string> WriteLinkage(HandOff& h) {
    return WriteLinkageFile(h.program, Utf16LeWithBom(BuildLinkageXml(h.patient, h.birthDate, h.further.sex)));
}

std::optional<std::u16string> BuildSwitches(HandOff& h) {
    h.tail = BuildSwitchCommandLine(u"", h.patient);
    return std::nullopt;
}

std::optional<std::u16string> BuildSidexis(HandOff& h) {
    h.station = ReadSetting(Setting::SiteComputerName);
    if (h.station.empty()) h.station = LocalComputerName();
    return std::nullopt;
}

std::optional<std::u16string> WriteSidexis(HandOff& h) {
    const SidexisPatient p{h.patient, h.birthDate, h.further.sex, h.further.extraText, h.station, h.hooks.now()};
    const auto n = BuildSidexisNRecord(p, ToOemBytes);
    const auto a = BuildSidexisARecord(p, ToOemBytes);
    if (!n || !a) return RecordTooLongMessage(h.dataLocation);
    std::vector<uint8_t> records = *n;
    records.insert(records.end(), a->begin(), a->end());
    return AppendExchangeRecords(h.dataLocation, records);
}

// The e-mail address goes as typed; the other fields trimmed. It starts no program.
HandOffOutcome ExportToWeb(HandOff& h) {
    h.hooks.webExport(h.owner, WebExportPatient{h.patient.lastName, h.patient.firstName, h.further.email, h.birthDate});
    return HandOffOutcome::Accepted;
}

// A template that does not parse is refused before anything is written or started.
std::optional<std::u16string> BuildTemplate(HandOff& h) {
    TemplateTargetParse parse = ParseTemplateTarget(ReadTemplateTargetSettings());
    if (!parse.ok()) return parse.error;
    h.templates = std::move(parse.value);
    h.filled = FillTemplateTarget(*h.templates, u"", {h.patient, h.birthDate, h.further.sex, u""}, SystemAnsiLookAlike);
    h.tail = h.filled.commandLine;
    return std::nullopt;
}

// The bridge file, whole, before the program that may read it starts.
std::optional<std::u16string> WriteTemplate(HandOff& h) {
    if (!h.templates->hasBridgeFile) return std::nullopt;
    const auto bytes =
        EncodeBridgeText(h.filled.bridgeContent, h.templates->encoding, ToAnsiBytes, ToOemBytesOrQuestionMark);
    if (!bytes) return u"Encodage du fichier d'échange inconnu.";
    return WriteBridgeFile(h.filled.bridgePath, *bytes);
}

// The registered program is read at each link: the registry is the practice's, not ours.
std::optional<std::u16string> BuildVdds(HandOff& h) {
    VddsProgramFound found = FindVddsProgram(ReadSetting(Setting::VddsProgram));
    if (!found.error.empty()) return found.error;
    h.program = Trim(found.program.patDatImport);
    h.vddsLabel = VddsProgramLabel(found.program);
    h.exchangeFile = NewPrivateExchangeFile();
    if (h.exchangeFile.empty()) return u"Le dossier du fichier d'échange VDDS-media n'a pas pu être créé.";
    h.exchangeHolder = std::make_unique<ExchangeFileHolder>(h.exchangeFile);
    h.tail = u" \"" + h.exchangeFile + u"\"";
    return std::nullopt;
}

std::optional<std::u16string> WriteVdds(HandOff& h) {
    VddsPatient p;
    p.practiceProgram = u"Vorbel";
    p.imagingProgram = ReadSetting(Setting::VddsProgram);
    p.patient = h.patient;
    p.birthDate = h.birthDate;
    p.sex = h.further.sex;
    const std::string bytes = BuildVddsExchangeFile(p);
    return WriteBridgeFile(h.exchangeFile, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

// The program answers in the file; a link it refuses or never answers is refused, so that the
// button does not take it for done. A cancel was the user's own: nothing to tell.
HandOffOutcome StartVdds(HandOff& h) {
    const HandOffOutcome started = StartProgram(h);
    if (started != HandOffOutcome::Accepted) return started;
    const VddsWaitResult wait = AwaitVddsAnswer(h.owner, h.exchangeFile, h.vddsLabel, VddsAnswerSeconds());
    switch (wait.end) {
        case VddsWaitEnd::Cancelled: return HandOffOutcome::Refused;
        case VddsWaitEnd::NoAnswer:
            h.hooks.showFileError(h.owner, u"Le programme d'imagerie « " + h.vddsLabel +
                                               u" » n'a pas répondu (VDDS-media) : le patient ne lui a peut-être "
                                               u"pas été transmis.");
            return HandOffOutcome::Refused;
        case VddsWaitEnd::Answered: break;
    }
    if (wait.answer.errorLevel == 0) return HandOffOutcome::Accepted;
    std::u16string text = u"Le programme d'imagerie « " + h.vddsLabel + u" » a refusé le patient (erreur " +
                          DecimalText(wait.answer.errorLevel) + u")";
    const std::u16string reason = Trim(wait.answer.errorText);
    text += reason.empty() ? u"." : u" : " + reason;
    h.hooks.showFileError(h.owner, text);
    return HandOffOutcome::Refused;
}

struct TargetHandOff {
    ImagingTarget target;
    BuildStep build;  // null: nothing follows the program
    WriteStep write;  // null: nothing written
    StartStep start;  // null: every hand-off refused
    bool startsProgram = true;
};

// One entry per row of the targets' table, in its order.
constexpr TargetHandOff kTargetHandOffs[] = {
    {ImagingTarget::None, nullptr, nullptr, nullptr},
    {ImagingTarget::VixWin, BuildVixWin, WriteVixWin, StartProgram},
    {ImagingTarget::CliniView, nullptr, WriteCliniView, StartProgram},
    {ImagingTarget::LinkageFile, nullptr, WriteLinkage, StartProgram},
    {ImagingTarget::SwitchArguments, BuildSwitches, nullptr, StartProgram},
    {ImagingTarget::Sidexis, BuildSidexis, WriteSidexis, StartProgram},
    {ImagingTarget::WebExport, nullptr, nullptr, ExportToWeb, false},
    {ImagingTarget::Template, BuildTemplate, WriteTemplate, StartProgram},
    {ImagingTarget::VddsMedia, BuildVdds, WriteVdds, StartVdds},
};

constexpr bool FollowsTheTable() {
    if (std::size(kTargetHandOffs) != std::size(kImagingTargets)) return false;
    for (size_t i = 0; i < std::size(kImagingTargets); ++i) {
        if (kTargetHandOffs[i].target != kImagingTargets[i].target) return false;
    }
    return true;
}
static_assert(FollowsTheTable(), "every imaging target needs its hand-off entry");

// A stored value without a row starts the program alone.
constexpr TargetHandOff kProgramAlone = {ImagingTarget::None, nullptr, nullptr, StartProgram};

const TargetHandOff& HandOffOf(ImagingTarget target) {
    for (const TargetHandOff& entry : kTargetHandOffs) {
        if (entry.target == target) return entry;
    }
    return kProgramAlone;
}

// The field that a batch file cannot be handed; empty when it is the line as a whole.
std::u16string_view FieldBatchCannotCarry(const PatientRecord& patient) {
    if (BatchCannotCarry(patient.chartNumber)) return u"Dossier";
    if (BatchCannotCarry(patient.lastName)) return u"Nom";
    if (BatchCannotCarry(patient.firstName)) return u"Prénom";
    return u"";
}

}  // namespace

TemplateTargetSettings ReadTemplateTargetSettings() {
    TemplateTargetSettings s;
    s.arguments = ReadSetting(Setting::ArgumentTemplate);
    s.bridgePath = ReadSetting(Setting::BridgeFilePath);
    s.bridgeContent = ReadSetting(Setting::BridgeFileContent);
    s.encoding = ReadSettingInt(Setting::BridgeFileEncoding);
    s.xmlEscape = ReadSettingInt(Setting::BridgeXmlEscape) != 0;
    return s;
}

HandOffHooks DefaultHandOffHooks() {
    HandOffHooks hooks;
    hooks.errorBeep = ErrorBeep;
    hooks.showFileError = [](HWND owner, const std::u16string& text) { ShowWarning(owner, text, OwnModuleBaseName()); };
    hooks.dumpKeysHeld = IsShiftOrCtrlHeld;
    hooks.webExport = [](HWND owner, const WebExportPatient& patient) { ExportPatientToWeb(owner, patient); };
    hooks.now = LocalNow;
    return hooks;
}

HandOffOutcome HandOffPatient(HWND owner, const PatientRecord& fields, const FurtherPatientFields& further) {
    return HandOffPatient(owner, fields, further, DefaultHandOffHooks());
}

HandOffOutcome HandOffPatient(HWND owner, const PatientRecord& fields, const FurtherPatientFields& further,
                              const HandOffHooks& hooks) {
    const auto refuse = [&] {
        hooks.errorBeep();
        return HandOffOutcome::Refused;
    };
    const auto refuseWith = [&](const std::u16string& text) {
        hooks.showFileError(owner, text);
        return HandOffOutcome::Refused;
    };

    // Capture: the target, its program and data location, the patient.
    const ImagingTarget target = ImagingTargetFromSetting(ReadSettingInt(Setting::ImagingTarget));
    const TargetHandOff& steps = HandOffOf(target);
    if (!steps.start) return refuse();
    HandOff h{owner, hooks, further, target};
    h.program = ReadSettingWithDefault(Setting::ProgramLocation, DefaultProgramPath(target));
    if (const auto fallback = DefaultDataLocation(target)) {
        h.dataLocation = ReadSettingWithDefault(Setting::DataLocation, *fallback);
    }
    h.patient = {Trim(fields.chartNumber), Trim(fields.lastName), Trim(fields.firstName)};
    if (RowOf(target).carriesBirthDate) h.birthDate = ParseBirthDate(further.birthDateText);
    if (h.patient.chartNumber.empty()) return refuse();

    // Build: everything the target hands over, before anything is written.
    if (steps.build) {
        if (const auto refusal = steps.build(h)) return refuseWith(*refusal);
    }
    if (!steps.startsProgram) return steps.start(h);

    // The program is found from the settings alone, once; a patient value is never part of it. A
    // batch file that cannot be handed the patient refuses the step with nothing changed.
    if (const std::optional<ProgramSetting> resolved = ResolveProgramSetting(h.program)) {
        h.start = ProgramStartFor(*resolved, h.tail);
        if (!h.start) return refuseWith(BatchCannotCarryMessage(h.program, FieldBatchCannotCarry(h.patient)));
    }

    // The dump comes before any file is handed over: once it fails, nothing has been written, and
    // confirming again cannot append the same patient twice. Every settings read is in it.
    if (hooks.dumpKeysHeld()) {
        if (const auto error = WriteLogFile()) return refuseWith(FileErrorMessage(*error, FileAction::Create));
    }

    // Write, then start.
    if (steps.write) {
        if (const auto failure = steps.write(h)) return refuseWith(*failure);
    }
    return steps.start(h);
}

}  // namespace vorbel
