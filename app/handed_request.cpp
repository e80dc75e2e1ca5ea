/*
 * Reads, clears and writes the single "CmdLine" entry of a profile section, so that a request left
 * by a later instance reaches one button at most.
 */
#include "app/handed_request.h"

#include "settings/setting_names.h"

namespace vorbel {

void LeaveHandedRequest(ProfileSection& profile, std::u16string_view commandLine) {
    if (!commandLine.empty()) profile.WriteString(kCmdLineEntry, commandLine);
}

std::u16string TakeHandedRequest(ProfileSection& profile) {
    std::u16string taken = profile.GetString(kCmdLineEntry);
    if (taken.empty()) return taken;
    // Compare, then clear: the entry has no atomic read-and-delete.
    if (profile.GetString(kCmdLineEntry) == taken) profile.WriteString(kCmdLineEntry, u"");
    return taken;
}

bool WithdrawHandedRequest(ProfileSection& profile, std::u16string_view commandLine) {
    // Only the exact text that was left is withdrawn; an empty or different entry means it was
    // replaced or already taken.
    if (commandLine.empty() || profile.GetString(kCmdLineEntry) != commandLine) return false;
    profile.WriteString(kCmdLineEntry, u"");
    return true;
}

std::u16string DropWaitingRequest(ProfileSection& profile) {
    std::u16string dropped = profile.GetString(kCmdLineEntry);
    if (!dropped.empty()) profile.WriteString(kCmdLineEntry, u"");
    return dropped;
}

}  // namespace vorbel
