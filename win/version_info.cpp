/*
 * Reads the Windows version resource of the running executable, or of another file on disk, and
 * exposes its fixed file version and one string value. LoadVersionInfo fetches the raw block,
 * which FixedVersionOf and GetOwnVersionString then query with VerQueryValueW. Each failure gives
 * an empty block, an empty string or an all-zero version, never an error.
 */
#include "win/version_info.h"

#include <windows.h>

#include <cwchar>

#include "text/text.h"
#include "win/module_path.h"
#include "win/wide.h"

namespace vorbel {

namespace {

std::vector<uint8_t> LoadVersionInfo(const std::u16string& path) {
    DWORD handle = 0;
    // A size of zero means the file has no version resource or could not be read; the handle
    // output is not used.
    const DWORD size = GetFileVersionInfoSizeW(W(path), &handle);
    if (size == 0) return {};
    std::vector<uint8_t> block(size);
    if (!GetFileVersionInfoW(W(path), 0, size, block.data())) return {};
    return block;
}

OwnFileVersion FixedVersionOf(std::vector<uint8_t> block) {
    if (block.empty()) return {};
    const VS_FIXEDFILEINFO* fixed = nullptr;
    UINT length = 0;
    // The root query returns the fixed-info structure, and the length check turns away one shorter
    // than that structure.
    if (!VerQueryValueW(block.data(), L"\\", (void**)&fixed, &length) || !fixed || length < sizeof(VS_FIXEDFILEINFO)) {
        return {};
    }
    return {fixed->dwFileVersionMS, fixed->dwFileVersionLS, (fixed->dwFileFlags & VS_FF_PRERELEASE) != 0};
}

}  // namespace

std::vector<uint8_t> LoadOwnVersionInfo() { return LoadVersionInfo(OwnModulePath()); }

std::u16string GetOwnVersionString(std::u16string_view key) {
    constexpr size_t kMaxChars = 255;
    std::vector<uint8_t> block = LoadOwnVersionInfo();
    if (block.empty()) return u"";
    const WORD* translation = nullptr;
    UINT length = 0;
    if (!VerQueryValueW(block.data(), L"\\VarFileInfo\\Translation", (void**)&translation, &length) ||
        length < 2 * sizeof(WORD)) {
        return u"";
    }
    wchar_t sub[64];
    // The C runtime's own formatter: std::swprintf would link MinGW's, floating point and all.
    _snwprintf(sub, 64, L"\\StringFileInfo\\%04x%04x\\", translation[0], translation[1]);
    const std::wstring query = sub + ToWide(key);
    const wchar_t* value = nullptr;
    if (!VerQueryValueW(block.data(), query.c_str(), (void**)&value, &length) || !value) return u"";
    // `length` counts characters here, with the terminating zero when there is one.
    std::u16string text = U(value, wcsnlen(value, length));
    if (text.size() > kMaxChars) text.resize(kMaxChars);
    return text;
}

OwnFileVersion GetOwnFileVersion() { return FixedVersionOf(LoadOwnVersionInfo()); }

OwnFileVersion GetFileVersionOf(std::u16string_view path) {
    return FixedVersionOf(LoadVersionInfo(std::u16string(path)));
}

std::u16string FileVersionText(const OwnFileVersion& v) {
    // The revision, the low word of leastSignificant, is left out: 0x00020005 and 0x00070003 give
    // "2.5.7".
    return DecimalText(HIWORD(v.mostSignificant)) + u"." + DecimalText(LOWORD(v.mostSignificant)) + u"." +
           DecimalText(HIWORD(v.leastSignificant));
}

std::u16string GetOwnModuleName() { return OwnModuleBaseName(); }

}  // namespace vorbel
