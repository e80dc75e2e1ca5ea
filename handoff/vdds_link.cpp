/*
 * Finds the imaging program to hand a patient to and waits for its answer. The registry is read
 * from the Windows folder, with Vorbel's own entry dropped. Each link gets a new exchange file in
 * a folder restricted to the current user, which ExchangeFileHolder deletes afterwards, and
 * AwaitVddsAnswer polls that file on a worker thread under a progress window until it reports
 * READY, is cancelled or times out.
 */
#include "handoff/vdds_link.h"

#include <shlobj.h>

#include <memory>
#include <vector>

#include "handoff/vdds_files.h"
#include "settings/settings.h"
#include "text/text.h"
#include "win/progress_window.h"
#include "win/scoped.h"
#include "win/wide.h"

namespace vorbel {
namespace {

// 4 << 20 is 4,194,304 bytes; a larger file is treated as unreadable.
constexpr DWORD kMaxFileBytes = 4 << 20;
constexpr DWORD kDefaultAnswerSeconds = 30;
constexpr DWORD kMaxAnswerSeconds = 600;
constexpr DWORD kPollMs = 250;

// A DACL that lets in the user alone, not inherited from above: the folder holds patient data.
bool ProtectForUserAlone(const std::u16string& folder) {
    UniqueHandle token;
    if (!OpenProcessToken(GetCurrentProcess(), TOKEN_QUERY, token.put())) return false;
    // Sized for a TOKEN_USER followed by the largest possible SID, so no second size query is
    // needed.
    alignas(TOKEN_USER) BYTE user[sizeof(TOKEN_USER) + SECURITY_MAX_SID_SIZE];
    DWORD size = 0;
    if (!GetTokenInformation(token.get(), TokenUser, user, sizeof user, &size)) return false;
    PSID sid = reinterpret_cast<TOKEN_USER*>(user)->User.Sid;
    alignas(ACL) BYTE acl[sizeof(ACL) + sizeof(ACCESS_ALLOWED_ACE) + SECURITY_MAX_SID_SIZE];
    auto* dacl = reinterpret_cast<ACL*>(acl);
    // One ACE granting the user everything, inherited by the files and subfolders created later.
    if (!InitializeAcl(dacl, sizeof acl, ACL_REVISION) ||
        !AddAccessAllowedAceEx(dacl, ACL_REVISION, OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE, GENERIC_ALL, sid))
        return false;
    SECURITY_DESCRIPTOR sd;
    // SE_DACL_PROTECTED keeps permissions of the parent folders from being inherited.
    if (!InitializeSecurityDescriptor(&sd, SECURITY_DESCRIPTOR_REVISION) ||
        !SetSecurityDescriptorDacl(&sd, TRUE, dacl, FALSE) ||
        !SetSecurityDescriptorControl(&sd, SE_DACL_PROTECTED, SE_DACL_PROTECTED))
        return false;
    return SetFileSecurityW(W(folder), DACL_SECURITY_INFORMATION, &sd) != FALSE;
}

// What the poller and the waiting link share; an abandoned poller ends on its own with it.
struct AnswerWatch {
    std::u16string path;
    VddsAnswer answer;
};

}  // namespace

std::u16string VddsRegistryPath() {
    wchar_t windows[MAX_PATH];
    const UINT n = GetWindowsDirectoryW(windows, MAX_PATH);
    // A failed call returns 0, and a result of MAX_PATH or more means the buffer was too small;
    // both fall back to the usual location.
    if (n == 0 || n >= MAX_PATH) return u"C:\\Windows\\VDDS_MMI.INI";
    return U(windows) + u"\\VDDS_MMI.INI";
}

std::optional<std::string> ReadVddsFile(const std::u16string& path) {
    // Every sharing flag is given so that practice programs can keep writing, replacing or
    // deleting the file while Vorbel reads it.
    UniqueFile file(CreateFileW(W(path), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
    if (!file) return std::nullopt;
    LARGE_INTEGER size;
    if (!GetFileSizeEx(file.get(), &size) || size.QuadPart > kMaxFileBytes) return std::nullopt;
    std::string bytes(static_cast<size_t>(size.QuadPart), '\0');
    DWORD read = 0;
    // An empty file is skipped before ReadFile and gives an empty string; a short read gives
    // nullopt.
    if (!bytes.empty() &&
        (!ReadFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &read, nullptr) || read != bytes.size()))
        return std::nullopt;
    return bytes;
}

VddsRegistryRead ReadVddsRegistry() {
    VddsRegistryRead result;
    const std::u16string path = VddsRegistryPath();
    const std::optional<std::string> bytes = ReadVddsFile(path);
    if (!bytes) {
        result.error =
            u"Aucun programme n'est inscrit pour VDDS-media : le fichier " + path + u" est absent ou illisible.";
        return result;
    }
    std::optional<std::vector<VddsProgram>> programs = ListVddsImagingPrograms(*bytes);
    // Vorbel lists itself for the practice programs: handed to itself, a patient would start
    // Vorbel again with every link.
    if (programs)
        std::erase_if(*programs, [](const VddsProgram& p) { return SameIniName(p.section, kVorbelVddsSection); });
    if (!programs) {
        result.error = u"Le fichier " + path + u" n'est pas un registre VDDS-media lisible.";
    } else if (programs->empty()) {
        result.error = u"Aucun programme d'imagerie n'est inscrit pour VDDS-media dans " + path + u".";
    } else {
        result.programs = std::move(*programs);
    }
    return result;
}

VddsProgramFound FindVddsProgram(const std::u16string& section) {
    VddsProgramFound found;
    VddsRegistryRead registry = ReadVddsRegistry();
    if (!registry.error.empty()) {
        found.error = std::move(registry.error);
        return found;
    }
    for (VddsProgram& p : registry.programs) {
        // An empty section never matches, so an unset choice falls through to the "not registered"
        // refusal.
        if (!section.empty() && SameIniName(p.section, section)) {
            found.program = std::move(p);
            // The program is returned with the error, so the message can name it.
            if (Trim(found.program.patDatImport).empty())
                found.error = u"Le programme d'imagerie « " + VddsProgramLabel(found.program) + u" » n'indique dans " +
                              VddsRegistryPath() + u" aucun programme à démarrer (PATDATIMPORT).";
            return found;
        }
    }
    found.error = u"Le programme d'imagerie « " + section + u" » n'est pas inscrit pour VDDS-media dans " +
                  VddsRegistryPath() + u" : choisissez-le à nouveau dans le paramétrage.";
    return found;
}

DWORD VddsAnswerSeconds() {
    const int32_t stored = ReadSettingInt(Setting::VddsAnswerSeconds);
    // Zero or negative means unset: 30 s; a stored 900 is capped to 600.
    if (stored <= 0) return kDefaultAnswerSeconds;
    return static_cast<DWORD>(stored) > kMaxAnswerSeconds ? kMaxAnswerSeconds : static_cast<DWORD>(stored);
}

std::u16string NewPrivateExchangeFile() {
    wchar_t local[MAX_PATH];
    if (FAILED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, SHGFP_TYPE_CURRENT, local))) return u"";
    std::u16string folder = U(local) + u"\\Vorbel";
    // The parent may already exist; only the creation of the inner folder is checked.
    CreateDirectoryW(W(folder), nullptr);
    folder += u"\\VDDS";
    if (!CreateDirectoryW(W(folder), nullptr) && GetLastError() != ERROR_ALREADY_EXISTS) return u"";
    // The permissions are set again on each call, also on a folder that already existed.
    if (!ProtectForUserAlone(folder)) return u"";
    // A link that ended with the process left its file: nobody waits for it any more.
    WIN32_FIND_DATAW found;
    const HANDLE search = FindFirstFileW(W(folder + u"\\*.ini"), &found);
    if (search != INVALID_HANDLE_VALUE) {
        do {
            DeleteFileW(W(folder + u"\\" + U(found.cFileName)));
        } while (FindNextFileW(search, &found));
        FindClose(search);
    }
    // Process id and tick count keep names apart, e.g. patient-4321-98765.ini.
    return folder + u"\\patient-" + DecimalText(GetCurrentProcessId()) + u"-" + DecimalText(GetTickCount()) + u".ini";
}

ExchangeFileHolder::~ExchangeFileHolder() {
    if (!path_.empty()) DeleteFileW(W(path_));
}

VddsWaitResult AwaitVddsAnswer(HWND owner, const std::u16string& exchangeFile, const std::u16string& programName,
                               DWORD seconds) {
    VddsWaitResult result;
    // Shared with the poller, so a worker still running after the wait has returned writes into
    // memory that is still alive.
    std::shared_ptr<AnswerWatch> watch(new AnswerWatch{exchangeFile, {}});
    BoundedWorker worker;
    // An unreadable file or an answer without READY just waits 250 ms and reads again.
    const auto poll = [watch](const WorkerStop& stop) {
        while (!stop.GivenUp()) {
            if (const std::optional<std::string> bytes = ReadVddsFile(watch->path)) {
                if (const std::optional<VddsAnswer> answer = ReadVddsAnswer(*bytes); answer && answer->ready) {
                    watch->answer = *answer;
                    stop.Answered();
                    return;
                }
            }
            Sleep(kPollMs);
        }
    };
    // Milliseconds in 64 bits: 600 s gives a deadline 600,000 ms ahead. A worker that fails to
    // start leaves the result as NoAnswer.
    if (!worker.Start(poll, GetTickCount64() + seconds * 1000ull)) return result;
    const WaitEnd end =
        WaitWithProgress(worker, owner, u"VDDS-media", u"En attente de la réponse de " + programName + u"…");
    // Any end other than Cancelled or Done, such as reaching the deadline, stays NoAnswer, and the
    // answer is only copied when Done.
    if (end == WaitEnd::Cancelled) result.end = VddsWaitEnd::Cancelled;
    if (end == WaitEnd::Done) {
        result.end = VddsWaitEnd::Answered;
        result.answer = watch->answer;
    }
    return result;
}

}  // namespace vorbel
