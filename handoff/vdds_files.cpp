/*
 * Edits the workstation's VDDS-media registry to add or remove Vorbel's own section and list
 * entry, and reports whether it is there. EditRegistry reads the bytes, hands them to an edit from
 * the registry module, and writes the result back only when it differs.
 */
#include "handoff/vdds_files.h"

#include <windows.h>

#include <vector>

#include "handoff/file_error_message.h"
#include "handoff/handoff_files.h"
#include "handoff/vdds_link.h"
#include "handoff/vdds_registry.h"
#include "text/ini_text.h"
#include "win/scoped.h"
#include "win/version_info.h"
#include "win/wide.h"

namespace vorbel {
namespace {

std::u16string NotAnIniMessage(std::u16string_view path) {
    return u"Le fichier «\u00a0" + std::u16string(path) +
           u"\u00a0» n'est pas un fichier INI\u00a0: Vorbel ne le modifie pas, pour ne rien perdre des autres "
           u"programmes.";
}

// Vorbel's own lines changed; a registry that does not exist yet starts empty.
template <typename Edit>
std::optional<std::u16string> EditRegistry(std::u16string_view registryPath, Edit edit) {
    const std::u16string path(registryPath);
    std::optional<std::string> bytes = ReadVddsFile(path);
    if (!bytes) {
        // The error code is taken before GetFileAttributesW, which could replace it.
        const DWORD code = GetLastError();
        if (GetFileAttributesW(W(path)) != INVALID_FILE_ATTRIBUTES) {
            return FileErrorMessage({path, code});
        }
        // A registry that cannot be read and does not exist is edited from empty bytes, so
        // registering creates it.
        bytes.emplace();
    }
    const std::optional<std::string> edited = edit(*bytes);
    if (!edited) return NotAnIniMessage(path);
    // Unchanged bytes mean no write, so registering twice leaves the file and its time alone.
    if (*edited == *bytes) return std::nullopt;
    return ReplaceVddsFile(path, *edited);
}

}  // namespace

std::optional<std::u16string> ReplaceVddsFile(std::u16string_view path, std::string_view bytes) {
    return WriteBridgeFile(path, std::vector<uint8_t>(bytes.begin(), bytes.end()));
}

std::optional<std::u16string> RegisterVorbelForVdds(std::u16string_view registryPath, std::u16string_view program) {
    // VERSION is the program file's own version text.
    const IniEntries entries = {{u"NAME", u"Vorbel"},
                                {u"VERSION", FileVersionText(GetFileVersionOf(program))},
                                {u"PATDATIMPORT", std::u16string(program)},
                                {u"PATDATIMPORT_OS", u"1"}};
    return EditRegistry(registryPath, [&](const std::string& bytes) {
        return RegisterVddsImagingProgram(bytes, kVorbelVddsSection, entries);
    });
}

bool VorbelRegisteredForVdds(std::u16string_view registryPath) {
    const std::optional<std::string> bytes = ReadVddsFile(std::u16string(registryPath));
    // An unreadable or non-INI registry counts as not registered.
    if (!bytes) return false;
    const auto programs = ListVddsImagingPrograms(*bytes);
    if (!programs) return false;
    for (const VddsProgram& p : *programs) {
        if (SameIniName(p.section, kVorbelVddsSection)) return true;
    }
    return false;
}

std::optional<std::u16string> UnregisterVorbelForVdds(std::u16string_view registryPath) {
    return EditRegistry(
        registryPath, [](const std::string& bytes) { return UnregisterVddsImagingProgram(bytes, kVorbelVddsSection); });
}

}  // namespace vorbel
