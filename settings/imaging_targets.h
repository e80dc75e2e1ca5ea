// The imaging targets: one row each, read by the hand-off, Setup, exit mode and the policy range.
// Adding a target is adding a row here and its hand-off entry in handoff/handoff.cpp.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace vorbel {

// Values of the imaging-target setting, as stored: a number never changes meaning. A stored value
// without a row starts the program alone.
enum class ImagingTarget : int {
    None = -1,  // refuse every hand-off
    VixWin = 0,
    CliniView = 1,
    LinkageFile = 2,
    SwitchArguments = 3,
    Sidexis = 4,
    WebExport = 5,
    Template = 6,   // "Autre programme": a command-line template and an optional bridge file
    VddsMedia = 7,  // a program registered for VDDS-media, handed an exchange file
};

inline constexpr ImagingTarget ImagingTargetFromSetting(int stored) { return static_cast<ImagingTarget>(stored); }
inline constexpr int StoredValue(ImagingTarget target) { return static_cast<int>(target); }

// How exit mode finds the open program's window.
enum class WindowLookup : uint8_t {
    NoWindow,           // nothing to close: it starts no program
    WindowClass,        // a top-level window of the row's class
    CliniViewHandle,    // the handle CliniView stores under HKLM, checked against the program
    ProgramProcess,     // a shown, unowned top-level window of a process of the program
    RegisteredProgram,  // the same, for the program the registry of VDDS-media names
};

// The data location a target reads, and its default when none is stored.
enum class DataDefault : uint8_t {
    NoData,        // no data location is read
    Path,          // the row's dataPath
    CliniViewIni,  // common application data + "CliniView\CliniView.ini", found by the system
};

inline constexpr char16_t kDefaultVixWinProgram[] = u"C:\\vixwin\\vixwin.exe";
inline constexpr char16_t kDefaultCliniViewProgram[] = u"C:\\Program Files\\CliniView\\CliniView.exe";
inline constexpr char16_t kDefaultImagesRoot[] = u"C:\\Vximages";
inline constexpr char16_t kDefaultExchangeFile[] = u"C:\\PDATA\\siomin.sdx";

inline constexpr char16_t kDataLocationLabel[] = u"Emplacement des données";

struct ImagingTargetRow {
    ImagingTarget target;
    std::u16string_view label;           // Setup's note for a target it keeps: "Cible : <label>"
    std::u16string_view defaultProgram;  // stored when no program is
    DataDefault data;
    std::u16string_view dataPath;      // DataDefault::Path
    std::u16string_view dataLabel;     // Setup's label of the data location
    bool carriesBirthDate;             // the typed birth date is read and handed over
    bool offeredBySetup;               // a button of its own in Setup; else Setup keeps it as set
    std::u16string_view programTitle;  // Setup's program chooser, for an offered target
    WindowLookup window;
    std::u16string_view windowClass;  // WindowLookup::WindowClass
};

// The program started alone, for a stored value without a row. Its label is the number.
inline constexpr ImagingTargetRow kProgramAloneRow = {ImagingTarget::None,
                                                      u"",
                                                      kDefaultVixWinProgram,
                                                      DataDefault::NoData,
                                                      u"",
                                                      kDataLocationLabel,
                                                      false,
                                                      false,
                                                      u"",
                                                      WindowLookup::ProgramProcess,
                                                      u""};

// Every program without a default of its own defaults to VixWin's, as it always did.
inline constexpr ImagingTargetRow kImagingTargets[] = {
    {ImagingTarget::None, u"aucune (liaisons refusées)", kDefaultVixWinProgram, DataDefault::NoData, u"",
     kDataLocationLabel, false, false, u"", WindowLookup::NoWindow, u""},
    {ImagingTarget::VixWin, u"VixWin", kDefaultVixWinProgram, DataDefault::Path, kDefaultImagesRoot, kDataLocationLabel,
     false, true, u"Programme VIXWIN", WindowLookup::WindowClass, u"WVXMAIN"},
    {ImagingTarget::CliniView, u"CliniView", kDefaultCliniViewProgram, DataDefault::CliniViewIni, u"",
     u"Fichier CliniView.ini", false, true, u"Programme CliniView", WindowLookup::CliniViewHandle, u""},
    {ImagingTarget::LinkageFile, u"fichier de liaison", kDefaultVixWinProgram, DataDefault::NoData, u"",
     kDataLocationLabel, true, false, u"", WindowLookup::ProgramProcess, u""},
    {ImagingTarget::SwitchArguments, u"programme avec arguments", kDefaultVixWinProgram, DataDefault::NoData, u"",
     kDataLocationLabel, false, false, u"", WindowLookup::ProgramProcess, u""},
    {ImagingTarget::Sidexis, u"fichier d'échange Sidexis", kDefaultVixWinProgram, DataDefault::Path,
     kDefaultExchangeFile, u"Fichier d'échange Sidexis", true, false, u"", WindowLookup::ProgramProcess, u""},
    {ImagingTarget::WebExport, u"export web", kDefaultVixWinProgram, DataDefault::NoData, u"", kDataLocationLabel, true,
     false, u"", WindowLookup::NoWindow, u""},
    {ImagingTarget::Template, u"autre programme", kDefaultVixWinProgram, DataDefault::NoData, u"",
     u"Modèles (ligne de commande, fichier d'échange)", true, true, u"Programme d'imagerie",
     WindowLookup::ProgramProcess, u""},
    {ImagingTarget::VddsMedia, u"VDDS-media", kDefaultVixWinProgram, DataDefault::NoData, u"",
     u"Programme inscrit (VDDS-media)", true, true, u"Programme VDDS-media", WindowLookup::RegisteredProgram, u""},
};

// The row of a target; kProgramAloneRow for a stored value without one.
constexpr const ImagingTargetRow& RowOf(ImagingTarget target) {
    for (const ImagingTargetRow& row : kImagingTargets) {
        if (row.target == target) return row;
    }
    return kProgramAloneRow;
}

constexpr bool HasRow(ImagingTarget target) { return &RowOf(target) != &kProgramAloneRow; }

// The stored values a row names: the range policy accepts.
constexpr int LowestStoredTarget() {
    int low = StoredValue(kImagingTargets[0].target);
    for (const ImagingTargetRow& row : kImagingTargets)
        low = StoredValue(row.target) < low ? StoredValue(row.target) : low;
    return low;
}
constexpr int HighestStoredTarget() {
    int high = StoredValue(kImagingTargets[0].target);
    for (const ImagingTargetRow& row : kImagingTargets)
        high = StoredValue(row.target) > high ? StoredValue(row.target) : high;
    return high;
}

}  // namespace vorbel
