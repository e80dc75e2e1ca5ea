/*
 * Finds the imaging program's main window in the way the target's row names. It can look for a
 * window class, or for a shown, unowned top-level window of a process whose image is the
 * configured program. For CliniView it checks the handle stored in the registry against that
 * program. Paths are compared after stripping quotes and expanding them to their full long form,
 * ignoring case, so short and long spellings of one file match.
 */
#include "app/imaging_window.h"

#include <string>
#include <vector>

#include "handoff/handoff_formats.h"
#include "handoff/program_start.h"
#include "handoff/vdds_link.h"
#include "settings/settings.h"
#include "text/text.h"
#include "win/scoped.h"
#include "win/wide.h"

namespace vorbel {
namespace {

// The full, long form of a path, for comparing two spellings of the same file.
std::wstring Canonical(std::wstring path) {
    // Surrounding quotes are stripped first, so "C:\x.exe" in quotes becomes C:\x.exe before
    // expansion.
    if (path.size() >= 2 && path.front() == L'"' && path.back() == L'"') path = path.substr(1, path.size() - 2);
    std::vector<wchar_t> full(32768);
    DWORD n = GetFullPathNameW(path.c_str(), static_cast<DWORD>(full.size()), full.data(), nullptr);
    // A result of 0, or one at least the buffer size, means the call failed or the path did not
    // fit; the path is then used as given.
    if (n == 0 || n >= full.size()) return path;
    std::vector<wchar_t> longer(32768);
    const DWORD m = GetLongPathNameW(full.data(), longer.data(), static_cast<DWORD>(longer.size()));
    // The long form is taken only when GetLongPathNameW succeeds, which needs the file to exist;
    // otherwise the full path stands.
    if (m == 0 || m >= longer.size()) return std::wstring(full.data(), n);
    return std::wstring(longer.data(), m);
}

bool SamePath(const std::wstring& a, const std::wstring& b) {
    const std::wstring x = Canonical(a), y = Canonical(b);
    // The TRUE argument makes the ordinal comparison ignore case.
    return CompareStringOrdinal(x.c_str(), static_cast<int>(x.size()), y.c_str(), static_cast<int>(y.size()), TRUE) ==
           CSTR_EQUAL;
}

// The window exists and its process runs the file the program setting names.
bool WindowOfProgram(HWND window, const std::u16string& setting) {
    // IsWindow rules out a handle whose window has already been destroyed.
    if (!window || !IsWindow(window)) return false;
    const auto program = ResolveProgramSetting(setting);
    if (!program) return false;
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(window, &pid) || pid == 0) return false;
    // This is the least access that QueryFullProcessImageNameW needs.
    UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
    if (!process) return false;
    std::vector<wchar_t> image(32768);
    DWORD size = static_cast<DWORD>(image.size());
    // On input, size is the buffer length; on success it holds the number of characters written,
    // without the terminator.
    if (!QueryFullProcessImageNameW(process.get(), 0, image.data(), &size)) return false;
    return SamePath(std::wstring(image.data(), size), ToWide(program->path));
}

// The state that EnumWindows carries from window to window through its LPARAM. The image path is
// read again only when the process differs from the previous window's.
struct ProgramWindowSearch {
    std::wstring program;  // canonical
    DWORD lastPid = 0;     // the last process looked at, and whether it runs the program
    bool lastMatched = false;
    HWND found = nullptr;
};

BOOL CALLBACK FindProgramWindow(HWND window, LPARAM param) {
    auto* search = reinterpret_cast<ProgramWindowSearch*>(param);
    // A main window: shown and owned by no other; helper windows of the program stay alone.
    if (!IsWindowVisible(window) || GetWindow(window, GW_OWNER)) return TRUE;
    DWORD pid = 0;
    if (!GetWindowThreadProcessId(window, &pid) || pid == 0) return TRUE;
    // Consecutive windows of one process reuse lastMatched. A process whose image cannot be read
    // counts as not matching.
    if (pid != search->lastPid) {
        search->lastPid = pid;
        search->lastMatched = false;
        UniqueHandle process(OpenProcess(PROCESS_QUERY_LIMITED_INFORMATION, FALSE, pid));
        std::vector<wchar_t> image(32768);
        DWORD size = static_cast<DWORD>(image.size());
        if (process && QueryFullProcessImageNameW(process.get(), 0, image.data(), &size)) {
            const std::wstring path = Canonical(std::wstring(image.data(), size));
            search->lastMatched =
                CompareStringOrdinal(path.c_str(), static_cast<int>(path.size()), search->program.c_str(),
                                     static_cast<int>(search->program.size()), TRUE) == CSTR_EQUAL;
        }
    }
    if (!search->lastMatched) return TRUE;
    search->found = window;
    // Returning FALSE stops EnumWindows at the first matching window.
    return FALSE;
}

// A shown top-level window of a process started from `program`.
HWND FindWindowOfProgram(const std::u16string& program) {
    // P may carry its own arguments: the program is the file it names, split as at its start.
    const auto resolved = ResolveProgramSetting(program);
    if (!resolved) return nullptr;
    ProgramWindowSearch search;
    search.program = Canonical(ToWide(resolved->path));
    // The return value of EnumWindows is not needed: found stays null when no window matched.
    EnumWindows(FindProgramWindow, reinterpret_cast<LPARAM>(&search));
    return search.found;
}

}  // namespace

ImagingWindowLookup ReadCliniViewWindowHandle() {
    ImagingWindowLookup found;
#ifdef _WIN64
    // A 64-bit build reads the native view first, then the 32-bit view; a 32-bit build reads only
    // its own view.
    const REGSAM views[] = {0, KEY_WOW64_32KEY};
#else
    const REGSAM views[] = {0};
#endif
    for (const REGSAM view : views) {
        UniqueHKey key;
        const LONG error =
            RegCreateKeyExW(HKEY_LOCAL_MACHINE, L"SOFTWARE\\Instrumentarium Dental\\CliniView", 0, nullptr,
                            REG_OPTION_NON_VOLATILE, KEY_READ | view, nullptr, key.put(), nullptr);
        if (error != ERROR_SUCCESS) {
            key.release();
            // Only a failure of the native view is recorded, and an open key in either view resets
            // it, so keyError is set only when no view opened.
            if (view == 0) found.keyError = error;
            continue;
        }
        found.keyError = ERROR_SUCCESS;
        DWORD handle = 0, size = sizeof(handle), type = 0;
        if (RegQueryValueExW(key.get(), L"ApplicationWindowHandle", nullptr, &type, reinterpret_cast<BYTE*>(&handle),
                             &size) == ERROR_SUCCESS) {
            // The value is read as 32 bits and the type is not checked; it widens by sign
            // extension.
            found.window = WindowFromStoredHandle(handle);
            return found;
        }
    }
    // Neither view held the value: the window stays null, and keyError tells whether the key
    // opened.
    return found;
}

ImagingWindowLookup FindOpenImagingProgram(ImagingTarget target) {
    const ImagingTargetRow& row = RowOf(target);
    ImagingWindowLookup found;
    switch (row.window) {
        case WindowLookup::NoWindow: break;
        case WindowLookup::WindowClass: found.window = FindWindowW(ToWide(row.windowClass).c_str(), nullptr); break;
        case WindowLookup::ProgramProcess: {
            std::u16string program = Trim(ReadSetting(Setting::ProgramLocation));
            // An empty or blank P setting falls back to the target's default program path.
            if (program.empty()) program = DefaultProgramPath(target);
            found.window = FindWindowOfProgram(program);
            break;
        }
        case WindowLookup::RegisteredProgram: {
            const VddsProgramFound registered = FindVddsProgram(ReadSetting(Setting::VddsProgram));
            // The window is searched for only when the registered VDDS program was found without
            // error; its patDatImport path names the program.
            if (registered.error.empty()) found.window = FindWindowOfProgram(Trim(registered.program.patDatImport));
            break;
        }
        case WindowLookup::CliniViewHandle: {
            found = ReadCliniViewWindowHandle();
            const HWND window = found.window;
            // The window is cleared and restored only once its process proves to run the
            // configured program. keyError from the lookup is kept for the caller.
            found.window = nullptr;
            if (!window || !IsWindow(window)) break;
            const std::u16string program =
                Trim(ReadSettingWithDefault(Setting::ProgramLocation, DefaultProgramPath(target)));
            if (WindowOfProgram(window, program)) found.window = window;
            break;
        }
    }
    return found;
}

}  // namespace vorbel
