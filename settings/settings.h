// Settings of this machine's user profile: the operations the rest of the program calls.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "settings/setting_names.h"

namespace vorbel {

// Volume serial of C:\, read once per process. When it cannot be read: 0, and an error beep at
// most once a second (a link reads a dozen settings) until it can.
uint32_t GetMachineKey();

// The user's settings, bound to this machine's key here so that no caller carries it.
std::u16string ReadSetting(Setting s);
int32_t ReadSettingInt(Setting s);
std::u16string ReadSettingWithDefault(Setting s, std::u16string_view fallback);
void WriteSetting(Setting s, std::u16string_view plain);
std::optional<std::u16string> ReadStoredSetting(Setting s);

// The plain entries of the section: the handed-over command line and the web export's test mode.
std::u16string ReadHandedCommandLine();
void WriteHandedCommandLine(std::u16string_view cmd);
int32_t ReadFtpTestMode();

}  // namespace vorbel
