/*
 * Win32 helpers for the tests: raw registry access, a temporary folder per fixture, whole-file
 * reads and writes, and a process runner whose wait is stretched by VORBEL_TEST_TIME_SCALE. The
 * registry helpers fail quietly: ReadRawValue leaves present false, and WriteRawValue writes
 * nothing. TempDir owns its folder for its lifetime and deletes it with all its contents on
 * destruction.
 */
#include "tests/win/support/win_test_support.h"

#include <shellapi.h>
#include <shlwapi.h>

#include "win/scoped.h"

namespace vorbel::test {

// A first query with no buffer learns the size, and a second one fills the buffer. The vector is
// resized again because the second call may report fewer bytes. present is set only after both
// calls succeed, so a caller sees either the whole value or none.
RawValue ReadRawValue(HKEY root, const std::wstring& path, const std::wstring& name) {
    RawValue v;
    UniqueHKey key;
    if (RegOpenKeyExW(root, path.c_str(), 0, KEY_READ, key.put()) != ERROR_SUCCESS) {
        key.release();
        return v;
    }
    DWORD size = 0;
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &v.type, nullptr, &size) != ERROR_SUCCESS) return v;
    v.bytes.resize(size);
    if (RegQueryValueExW(key.get(), name.c_str(), nullptr, &v.type, v.bytes.data(), &size) != ERROR_SUCCESS) return v;
    v.bytes.resize(size);
    v.present = true;
    return v;
}

void WriteRawValue(HKEY root, const std::wstring& path, const std::wstring& name, DWORD type, const void* data,
                   DWORD size) {
    UniqueHKey key;
    // RegCreateKeyExW also creates any missing keys along path, so a write works on an emptied
    // tree.
    if (RegCreateKeyExW(root, path.c_str(), 0, nullptr, 0, KEY_WRITE, nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
        key.release();
        return;
    }
    RegSetValueExW(key.get(), name.c_str(), 0, type, static_cast<const BYTE*>(data), size);
}

// SHDeleteKeyW removes the key together with all its subkeys; the result is ignored, so deleting
// an absent tree is harmless to callers.
void DeleteTree(HKEY root, const std::wstring& path) { SHDeleteKeyW(root, path.c_str()); }

std::wstring TestBinDir() {
    wchar_t buf[MAX_PATH];
    DWORD n = GetModuleFileNameW(nullptr, buf, MAX_PATH);
    std::wstring path(buf, n);
    // Everything up to and including the last backslash: "C:\\t\\a.exe" gives "C:\\t\\". With no
    // backslash, npos + 1 wraps to 0 and the result is empty.
    return path.substr(0, path.find_last_of(L'\\') + 1);
}

TempDir::TempDir() {
    wchar_t base[MAX_PATH];
    GetTempPathW(MAX_PATH, base);
    // The counter is shared by every TempDir in the process, and the process id keeps parallel
    // test processes apart. The loop tries the next number whenever CreateDirectoryW fails, for
    // example on a folder left behind by an earlier run that had the same id.
    static unsigned counter = 0;
    for (;;) {
        path_ = std::wstring(base) + L"vorbel-test-" + std::to_wstring(GetCurrentProcessId()) + L"-" +
                std::to_wstring(++counter);
        if (CreateDirectoryW(path_.c_str(), nullptr)) break;
    }
}

TempDir::~TempDir() {
    // The appended L'\0' puts one NUL inside the string, and c_str() supplies the second.
    std::wstring from = path_ + L'\0';  // double-zero terminated for SHFileOperation
    SHFILEOPSTRUCTW op = {};
    op.wFunc = FO_DELETE;
    op.pFrom = from.c_str();
    // FOF_NO_UI suppresses confirmation, progress and error dialogs, so removing a folder that
    // still holds files never waits for a user.
    op.fFlags = FOF_NO_UI;
    SHFileOperationW(&op);
}

std::vector<uint8_t> ReadFileBytes(const std::wstring& path) {
    // Sharing write access lets a file still held open for writing by another process be read.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_EXISTING,
                                0, nullptr));
    std::vector<uint8_t> bytes;
    if (!file) return bytes;
    uint8_t buf[65536];
    DWORD got = 0;
    while (ReadFile(file.get(), buf, sizeof(buf), &got, nullptr) && got > 0) bytes.insert(bytes.end(), buf, buf + got);
    return bytes;
}

bool FileExists(const std::wstring& path) { return GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES; }

std::string ReadFileText(const std::wstring& path) {
    const std::vector<uint8_t> bytes = ReadFileBytes(path);
    return std::string(bytes.begin(), bytes.end());
}

bool WriteFileText(const std::wstring& path, const std::string& bytes) {
    // CREATE_ALWAYS truncates an existing file, and the zero share mode holds it exclusively while
    // writing.
    UniqueFile file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
    DWORD written = 0;
    // A short write counts as failure, even when WriteFile itself succeeded.
    return file && WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr) &&
           written == bytes.size();
}

DWORD Scaled(DWORD timeoutMs) {
    // The scale is read once, on the first call, and kept for the process. A variable that is
    // unset, 16 characters or longer, non-numeric or 0 gives 1. With VORBEL_TEST_TIME_SCALE=4,
    // Scaled(10000) is 40000.
    static const DWORD scale = [] {
        wchar_t text[16] = L"";
        const DWORD n = GetEnvironmentVariableW(L"VORBEL_TEST_TIME_SCALE", text, 16);
        const unsigned long value = n > 0 && n < 16 ? wcstoul(text, nullptr, 10) : 0;
        return value > 0 ? static_cast<DWORD>(value) : 1;
    }();
    return timeoutMs * scale;
}

int RunProcess(const std::wstring& commandLine, DWORD timeoutMs) {
    std::wstring cmd = commandLine;
    STARTUPINFOW si = {};
    si.cb = sizeof(si);
    PROCESS_INFORMATION pi = {};
    // CreateProcessW may modify its command-line buffer, so it gets a mutable copy. -2 reports a
    // start failure, apart from -1 for a timeout.
    if (!CreateProcessW(nullptr, cmd.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) return -2;
    UniqueHandle process(pi.hProcess), thread(pi.hThread);
    if (WaitForSingleObject(process.get(), Scaled(timeoutMs)) != WAIT_OBJECT_0) {
        // A program that outlives the wait is ended with code 1 before -1 is returned, so it is
        // not left running.
        TerminateProcess(process.get(), 1);
        return -1;
    }
    DWORD code = 0;
    GetExitCodeProcess(process.get(), &code);
    return static_cast<int>(code);
}

}  // namespace vorbel::test
