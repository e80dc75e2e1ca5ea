// Setup's button that lists Vorbel in the registry of VDDS-media programs, or takes it out again:
// its text says which it will do.
#pragma once

#include <windows.h>

namespace vorbel {

void ShowVddsRegistration(HWND button);
// Registers or unregisters this Vorbel.exe, as the button says, then shows what the registry now
// holds; a French warning owned by `owner` when it cannot be written.
void ToggleVddsRegistration(HWND owner, HWND button);

}  // namespace vorbel
