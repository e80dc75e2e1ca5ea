// An imaging program registered for VDDS-media, as the tests need one:
//   vdds_standin.exe /register     lists itself in %WINDIR%\VDDS_MMI.INI as section VDDSSTANDIN
//   vdds_standin.exe <file>        a link: copies the exchange file as it came to
//                                  VORBEL_VDDS_RECORD, then answers in it as VORBEL_VDDS_ANSWER says:
//                                  "ok", "error" (ERRORLEVEL=3 with a text), "late" (ok after 5 s)
//                                  or "never".
// Answers go through the profile API, as a program of the standard writes them.
#include <windows.h>

#include <shellapi.h>

#include <string>

namespace {

std::wstring Env(const wchar_t* name) {
    wchar_t value[MAX_PATH] = {};
    const DWORD n = GetEnvironmentVariableW(name, value, MAX_PATH);
    return n > 0 && n < MAX_PATH ? std::wstring(value, n) : std::wstring();
}

void Register() {
    wchar_t windows[MAX_PATH], self[MAX_PATH];
    GetWindowsDirectoryW(windows, MAX_PATH);
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    const std::wstring registry = std::wstring(windows) + L"\\VDDS_MMI.INI";
    WritePrivateProfileStringW(L"BVS", L"NAME1", L"VDDSSTANDIN", registry.c_str());
    WritePrivateProfileStringW(L"VDDSSTANDIN", L"NAME", L"Imagerie d'essai", registry.c_str());
    WritePrivateProfileStringW(L"VDDSSTANDIN", L"PATDATIMPORT", self, registry.c_str());
}

void Record(const std::wstring& file) {
    const std::wstring record = Env(L"VORBEL_VDDS_RECORD");
    if (!record.empty()) CopyFileW(file.c_str(), record.c_str(), FALSE);
}

void Answer(const std::wstring& file) {
    const std::wstring how = Env(L"VORBEL_VDDS_ANSWER");
    if (how == L"never") return;
    if (how == L"late") Sleep(5000);
    if (how == L"error") {
        WritePrivateProfileStringW(L"PATIENT", L"ERRORLEVEL", L"3", file.c_str());
        WritePrivateProfileStringW(L"PATIENT", L"ERRORTEXT", L"Patient verrouill\u00e9 par un autre poste",
                                   file.c_str());
    }
    WritePrivateProfileStringW(L"PATIENT", L"READY", L"1", file.c_str());
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
    // A message queue at once: the starter's wait for input idle ends here.
    MSG msg;
    PeekMessageW(&msg, nullptr, 0, 0, PM_NOREMOVE);
    int argc = 0;
    LPWSTR* argv = CommandLineToArgvW(GetCommandLineW(), &argc);
    if (!argv || argc != 2) return 2;
    const std::wstring argument = argv[1];
    LocalFree(argv);
    if (argument == L"/register") {
        Register();
        return 0;
    }
    Record(argument);
    Answer(argument);
    return 0;
}
