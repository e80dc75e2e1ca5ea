/*
 * Sets the VDDS-media button's text from whether the registry already lists this program, and on a
 * click removes it or adds this module's path, then refreshes the text.
 */
#include "setup/vdds_registration.h"

#include "handoff/vdds_files.h"
#include "handoff/vdds_link.h"
#include "win/message_box.h"
#include "win/module_path.h"

namespace vorbel {

void ShowVddsRegistration(HWND button) {
    SetWindowTextW(
        button, VorbelRegisteredForVdds(VddsRegistryPath()) ? L"Retirer de VDDS-media" : L"Inscrire pour VDDS-media");
}

void ToggleVddsRegistration(HWND owner, HWND button) {
    const std::u16string registry = VddsRegistryPath();
    // The registry, read again here, decides between adding and removing; the button's text does
    // not.
    const std::optional<std::u16string> error = VorbelRegisteredForVdds(registry)
                                                    ? UnregisterVorbelForVdds(registry)
                                                    : RegisterVorbelForVdds(registry, OwnModulePath());
    if (error) ShowWarning(owner, *error);
    ShowVddsRegistration(button);
}

}  // namespace vorbel
