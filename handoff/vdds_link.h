// Handing the patient to an imaging program registered for VDDS-media: the registry of programs,
// the exchange file in a folder of the user's own, and the wait for the program's answer.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "handoff/vdds_exchange_file.h"
#include "handoff/vdds_registry.h"

namespace vorbel {

// %WINDIR%\VDDS_MMI.INI.
std::u16string VddsRegistryPath();

// The file's bytes, at most a few megabytes; nullopt when it cannot be read.
std::optional<std::string> ReadVddsFile(const std::u16string& path);

// The imaging programs the registry lists, or the French text of why none can be chosen
// (missing, unreadable, empty).
struct VddsRegistryRead {
    std::vector<VddsProgram> programs;
    std::u16string error;
};
VddsRegistryRead ReadVddsRegistry();

// The registered program stored by its section name; the French refusal when it is gone, or
// when it names no program to start (PATDATIMPORT).
struct VddsProgramFound {
    VddsProgram program;
    std::u16string error;
};
VddsProgramFound FindVddsProgram(const std::u16string& section);

// How long a link waits for the program's answer: the setting, 30 s when unset, at most 10 min.
DWORD VddsAnswerSeconds();

// A new exchange file's name in %LOCALAPPDATA%\Vorbel\VDDS, a folder only the user can open;
// earlier files a crash left there are deleted first. Empty when the folder cannot be made.
std::u16string NewPrivateExchangeFile();

// Deletes the exchange file when the link ends, however it ends: no patient data stays behind.
class ExchangeFileHolder {
public:
    explicit ExchangeFileHolder(std::u16string path) : path_(std::move(path)) {}
    ~ExchangeFileHolder();
    ExchangeFileHolder(const ExchangeFileHolder&) = delete;
    ExchangeFileHolder& operator=(const ExchangeFileHolder&) = delete;

private:
    std::u16string path_;
};

enum class VddsWaitEnd { Answered, NoAnswer, Cancelled };

struct VddsWaitResult {
    VddsWaitEnd end = VddsWaitEnd::NoAnswer;
    VddsAnswer answer;
};

// Reads the file every quarter second off the caller's thread until it says READY=1, with the
// progress window and "Annuler" over `owner`, for at most `seconds`.
VddsWaitResult AwaitVddsAnswer(HWND owner, const std::u16string& exchangeFile, const std::u16string& programName,
                               DWORD seconds);

}  // namespace vorbel
