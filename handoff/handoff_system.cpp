/*
 * Gathers the Windows calls the hand-off needs: folder lookups for the CliniView ini, file
 * attributes, the computer name, code-page conversion, the local clock and locale-aware date
 * parsing through oleaut32. The three byte converters share ToCodePage and differ only in code
 * page and in whether best fit is allowed. SystemAnsiLookAlike asks the ANSI page about one unit
 * at a time. ParseBirthDate resolves its two oleaut32 functions once and keeps them for every
 * later call.
 */
#include "handoff/handoff_system.h"

#include <windows.h>
#include <oleauto.h>
#include <shlobj.h>
#include <shlwapi.h>

#include <cmath>

#include "text/text.h"
#include "win/system_dll.h"
#include "win/wide.h"

namespace vorbel {

std::u16string CliniViewIniDefaultPath() {
    OSVERSIONINFOW version = {};
    version.dwOSVersionInfoSize = sizeof(version);
    GetVersionExW(&version);
    // Version 5.1 or higher takes the common application data folder; anything older takes the
    // Windows folder.
    const bool xpOrLater = version.dwMajorVersion >= 6 || (version.dwMajorVersion == 5 && version.dwMinorVersion >= 1);
    wchar_t path[MAX_PATH] = L"";
    if (xpOrLater) {
        // On failure the path is emptied, and the result is the relative CliniView\CliniView.ini;
        // on the older branch it is CliniView.ini alone.
        if (FAILED(SHGetFolderPathW(nullptr, CSIDL_COMMON_APPDATA, nullptr, SHGFP_TYPE_CURRENT, path))) path[0] = 0;
        PathAppendW(path, L"CliniView");
    } else if (FAILED(SHGetFolderPathW(nullptr, CSIDL_WINDOWS, nullptr, SHGFP_TYPE_CURRENT, path))) {
        path[0] = 0;
    }
    PathAppendW(path, L"CliniView.ini");
    return U(path);
}

std::optional<std::u16string> DefaultDataLocation(ImagingTarget target) {
    const ImagingTargetRow& row = RowOf(target);
    switch (row.data) {
        case DataDefault::Path: return std::u16string(row.dataPath);
        case DataDefault::CliniViewIni: return CliniViewIniDefaultPath();
        case DataDefault::NoData: break;
    }
    // NoData lands here, as would any value the switch does not list.
    return std::nullopt;
}

bool NamesExistingFile(std::u16string_view path) {
    if (path.empty()) return false;
    const DWORD attributes = GetFileAttributesW(W(std::u16string(path)));
    // A folder gives false, and so does a path whose attributes cannot be read.
    return attributes != INVALID_FILE_ATTRIBUTES && !(attributes & FILE_ATTRIBUTE_DIRECTORY);
}

std::u16string LocalComputerName() {
    wchar_t name[MAX_COMPUTERNAME_LENGTH + 1] = L"";
    DWORD size = MAX_COMPUTERNAME_LENGTH + 1;
    if (!GetComputerNameW(name, &size)) return u"";
    // On success size holds the name's length without its terminating zero, so U receives exactly
    // the name.
    return U(name, size);
}

namespace {

// Text to a code page's bytes. With bestFit, the system's look-alikes for what the page lacks
// (as the Sidexis records have always had them); without, "?" for it: "Œ" must not turn into "O"
// silently. Pages that refuse these flags (UTF-8 as the system page) hold every character anyway.
std::string ToCodePage(std::u16string_view text, UINT codePage, bool bestFit) {
    if (text.empty()) return {};
    const std::wstring wide = ToWide(text);
    const int length = static_cast<int>(wide.size());
    DWORD flags = bestFit ? 0 : WC_NO_BEST_FIT_CHARS;
    const char* fallback = bestFit ? nullptr : "?";
    // With no buffer this call only measures, returning the bytes needed.
    int n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, fallback, nullptr);
    // Some code pages reject WC_NO_BEST_FIT_CHARS or a default character, so the measuring call
    // fails; it is then repeated with neither.
    if (n <= 0 && !bestFit) {
        flags = 0;
        fallback = nullptr;
        n = WideCharToMultiByte(codePage, flags, wide.data(), length, nullptr, 0, nullptr, nullptr);
    }
    // When both attempts fail, best fit gives nothing, and otherwise there is one "?" per UTF-16
    // unit, so the caller still sees that text was there.
    if (n <= 0) return bestFit ? std::string() : std::string(text.size(), '?');
    std::string out(static_cast<size_t>(n), '\0');
    // Uses the same flags and fallback as the measuring call that succeeded, so n bytes are
    // enough.
    WideCharToMultiByte(codePage, flags, wide.data(), length, out.data(), n, fallback, nullptr);
    return out;
}

}  // namespace

std::string ToOemBytes(std::u16string_view text) { return ToCodePage(text, CP_OEMCP, true); }

std::string ToAnsiBytes(std::u16string_view text) { return ToCodePage(text, CP_ACP, false); }

std::string ToOemBytesOrQuestionMark(std::u16string_view text) { return ToCodePage(text, CP_OEMCP, false); }

char16_t SystemAnsiLookAlike(char16_t c) {
    // ASCII needs no look-alike, and a surrogate half cannot be converted by itself.
    if (c < 0x80 || (c >= 0xD800 && c <= 0xDFFF)) return 0;
    const wchar_t wide = static_cast<wchar_t>(c);
    char bytes[4] = {};
    BOOL usedDefault = FALSE;
    const int n = WideCharToMultiByte(CP_ACP, 0, &wide, 1, bytes, sizeof(bytes), nullptr, &usedDefault);
    const auto byte = static_cast<unsigned char>(bytes[0]);
    // Counts only a single ASCII byte that did not come from the default character; a multi-byte
    // result or a non-ASCII byte gives 0.
    return n == 1 && !usedDefault && byte < 0x80 ? static_cast<char16_t>(byte) : 0;
}

LocalDateTime LocalNow() {
    SYSTEMTIME st;
    GetLocalTime(&st);
    // Milliseconds are dropped; the date is given day, month, year, the order CalendarDate takes.
    return {{st.wDay, st.wMonth, st.wYear}, st.wHour, st.wMinute, st.wSecond};
}

std::optional<CalendarDate> ParseBirthDate(std::u16string_view text) {
    const std::u16string trimmed = Trim(text);
    if (trimmed.empty()) return std::nullopt;
    std::wstring wide = ToWide(trimmed);
    // oleaut32 loads with the first birth date. Not through a delay-load stub: on x64, MinGW's
    // does not keep the floating-point argument of VariantTimeToSystemTime.
    static const auto varDateFromStr = SystemDllFunction<decltype(&VarDateFromStr)>("oleaut32.dll", "VarDateFromStr");
    static const auto variantTimeToSystemTime =
        SystemDllFunction<decltype(&VariantTimeToSystemTime)>("oleaut32.dll", "VariantTimeToSystemTime");
    if (!varDateFromStr || !variantTimeToSystemTime) return std::nullopt;
    DATE date = 0;
    // A DATE counts days in its integer part and holds the time of day in its fraction.
    if (FAILED(varDateFromStr(wide.data(), LANG_USER_DEFAULT, 0, &date))) return std::nullopt;
    // A time alone lands on day 0 (30/12/1899): no birth date was typed.
    if (std::trunc(date) == 0) return std::nullopt;
    SYSTEMTIME st;
    // Only the whole day is converted, so a time typed beside the date leaves the date unchanged.
    if (!variantTimeToSystemTime(std::trunc(date), &st)) return std::nullopt;
    return CalendarDate{st.wDay, st.wMonth, st.wYear};
}

}  // namespace vorbel
