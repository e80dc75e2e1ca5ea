// The files VDDS-media programs share on a workstation: the exchange file a practice program
// starts Vorbel with, and the registry of programs where Vorbel lists itself. Both are small INI
// files other programs read and write too: read with every sharing (ReadVddsFile), replaced whole.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vorbel {

// Written whole under a temporary name beside it, then moved over it: a reader polling the file
// never sees half of it. The French warning that names the file when it fails.
std::optional<std::u16string> ReplaceVddsFile(std::u16string_view path, std::string_view bytes);

// Vorbel listed under [BVS] with its own section: NAME, VERSION (the program's file version),
// PATDATIMPORT (the program a
// practice program starts with the exchange file), PATDATIMPORT_OS=1; or its lines removed.
// Other programs' lines keep every byte. The French warning when the registry is no INI or
// cannot be written.
inline constexpr char16_t kVorbelVddsSection[] = u"VORBEL";
std::optional<std::u16string> RegisterVorbelForVdds(std::u16string_view registryPath, std::u16string_view program);
// Whether the registry lists Vorbel's section under [BVS].
bool VorbelRegisteredForVdds(std::u16string_view registryPath);
std::optional<std::u16string> UnregisterVorbelForVdds(std::u16string_view registryPath);

}  // namespace vorbel
