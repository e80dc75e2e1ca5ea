/*
 * Test fixture helpers that read the program's scrambled settings straight from HKEY_CURRENT_USER
 * as raw bytes, and write them through the program's own WriteSetting. SetUp and TearDown both
 * wipe the Software\\ZEMO tree and two Run values, so each test starts from and leaves the same
 * empty state. SetUp also takes the machine key, which Stored needs to compute the scrambled name
 * of a setting before unscrambling its text.
 */
#include "tests/win/support/setup_test_support.h"

#include "settings/diagnostic_log.h"
#include "settings/scramble.h"
#include "settings/settings.h"
#include "tests/win/support/win_test_support.h"
#include "win/scoped.h"
#include "win/wide.h"

namespace vorbel::test {

namespace {
// Only the values named Vorbel and Autre leave the Run key, so entries the tests did not make
// stay; a Run key that cannot be opened is skipped.
void Clean() {
    DeleteTree(HKEY_CURRENT_USER, L"Software\\ZEMO");
    HKEY run = nullptr;
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kRunKey.c_str(), 0, KEY_SET_VALUE, &run) == ERROR_SUCCESS) {
        RegDeleteValueW(run, L"Vorbel");
        RegDeleteValueW(run, L"Autre");
        RegCloseKey(run);
    }
}

// Registry bytes are read as UTF-16: an odd trailing byte is dropped by the division, and one
// final NUL is removed, so a REG_SZ stored with its terminator, as SetRunEntry stores it, reads
// back without it.
std::wstring TextOf(const RawValue& v) {
    std::wstring text(reinterpret_cast<const wchar_t*>(v.bytes.data()), v.bytes.size() / sizeof(wchar_t));
    if (!text.empty() && text.back() == L'\0') text.pop_back();
    return text;
}
}  // namespace

void SetupRegistryTest::SetUp() {
    Clean();
    TheDiagnosticLog().Clear();
    // Stored depends on this key, because each setting's value name is scrambled with it.
    key = GetMachineKey();
}

void SetupRegistryTest::TearDown() { Clean(); }

std::optional<std::u16string> SetupRegistryTest::Stored(Setting s) const {
    const RawValue raw = ReadRawValue(HKEY_CURRENT_USER, kSetupSection, ToWide(ScrambledSettingName(s, key)));
    if (!raw.present) return std::nullopt;
    const std::wstring text = TextOf(raw);
    // On Windows wchar_t is 16 bits, so this element-by-element copy keeps every UTF-16 code unit
    // unchanged.
    return UnscrambleText(std::u16string(text.begin(), text.end()));
}

void SetupRegistryTest::Store(Setting s, std::u16string_view plain) const { WriteSetting(s, plain); }

std::map<std::wstring, std::wstring> SetupRegistryTest::SectionValues() const {
    std::map<std::wstring, std::wstring> values;
    UniqueHKey section;
    // A section that cannot be opened yields an empty map, not an error.
    if (RegOpenKeyExW(HKEY_CURRENT_USER, kSetupSection.c_str(), 0, KEY_READ, section.put()) != ERROR_SUCCESS) {
        section.release();
        return values;
    }
    for (DWORD i = 0;; ++i) {
        wchar_t name[256];
        DWORD nameLength = 256;
        // Enumeration ends at the first non-success, which is ERROR_NO_MORE_ITEMS after the last
        // value, and also a name that does not fit in 256 characters.
        if (RegEnumValueW(section.get(), i, name, &nameLength, nullptr, nullptr, nullptr, nullptr) != ERROR_SUCCESS)
            break;
        values[name] = TextOf(ReadRawValue(HKEY_CURRENT_USER, kSetupSection, name));
    }
    return values;
}

std::optional<std::wstring> SetupRegistryTest::RunEntry() const {
    const RawValue raw = ReadRawValue(HKEY_CURRENT_USER, kRunKey, L"Vorbel");
    if (!raw.present) return std::nullopt;
    return TextOf(raw);
}

void SetupRegistryTest::SetRunEntry(const std::wstring& text) const {
    // The size counts the terminating NUL: "C:\\v.exe" (8 characters) is stored as 18 bytes.
    WriteRawValue(HKEY_CURRENT_USER, kRunKey, L"Vorbel", REG_SZ, text.c_str(),
                  static_cast<DWORD>((text.size() + 1) * sizeof(wchar_t)));
}

}  // namespace vorbel::test
