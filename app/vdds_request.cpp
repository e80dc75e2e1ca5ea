/*
 * Reads the VDDS-media exchange file a command line names and answers the practice program in that
 * same file. Each public function runs ReadRequest again, which resolves the argument to a full
 * path and accepts it only when the file reads and holds a patient section. The patient capture
 * and the hand-over path come from that read. The answers map a link outcome to an error level and
 * French text, written over the file's current bytes.
 */
#include "app/vdds_request.h"

#include <windows.h>

#include "handoff/vdds_exchange_file.h"
#include "handoff/vdds_files.h"
#include "handoff/vdds_link.h"
#include "patient/vdds_exchange.h"
#include "text/text.h"
#include "win/wide.h"

namespace vorbel {
namespace {

// The full path and the whole file as read at one moment.
struct VddsRequest {
    std::u16string path;
    std::string bytes;
};

std::optional<VddsRequest> ReadRequest(std::u16string_view commandLine) {
    std::u16string named = Trim(commandLine);
    // Only one enclosing pair is taken off: "C:\a.txt" becomes C:\a.txt.
    if (named.size() >= 2 && named.front() == u'"' && named.back() == u'"') named = named.substr(1, named.size() - 2);
    // One argument: a path holds no quote, and a line of several arguments names no file.
    if (named.empty() || named.find(u'"') != std::u16string::npos) return std::nullopt;
    wchar_t full[MAX_PATH + 1] = L"";
    // A relative path resolves against the current directory.
    const DWORD n = GetFullPathNameW(W(named), MAX_PATH + 1, full, nullptr);
    // On success n is the length without the terminator; a larger path returns the size it would
    // need, so n > MAX_PATH means it did not fit.
    if (n == 0 || n > MAX_PATH) return std::nullopt;
    const DWORD attributes = GetFileAttributesW(full);
    if (attributes == INVALID_FILE_ATTRIBUTES || (attributes & FILE_ATTRIBUTE_DIRECTORY)) return std::nullopt;
    std::optional<std::string> bytes = ReadVddsFile(U(full, n));
    // A file that reads but lacks the patient section is not a request.
    if (!bytes || !ReadVddsPatientSection(*bytes)) return std::nullopt;
    return VddsRequest{U(full, n), std::move(*bytes)};
}

// In the user's short date format, as the confirmation shows and reads dates.
std::u16string LocalDateText(const CalendarDate& d) {
    SYSTEMTIME st = {};
    st.wYear = static_cast<WORD>(d.year);
    st.wMonth = static_cast<WORD>(d.month);
    st.wDay = static_cast<WORD>(d.day);
    wchar_t text[80] = L"";
    const int n = GetDateFormatW(LOCALE_USER_DEFAULT, DATE_SHORTDATE, &st, nullptr, text, 80);
    // The count includes the terminator, so n - 1 drops it; 0 on failure gives an empty text.
    return n > 1 ? U(text, static_cast<size_t>(n - 1)) : u"";
}

struct Answer {
    int errorLevel;
    const char16_t* text;
};

// The error levels a practice program may tell apart; 0 is the only success.
constexpr Answer kHandedOff = {0, u""};
constexpr Answer kCancelled = {1, u"Transmission annulée dans Vorbel."};
constexpr Answer kRefused = {2, u"Vorbel n'a pas pu transmettre le patient au programme d'imagerie."};
constexpr Answer kNotStarted = {3, u"Le programme d'imagerie n'a pas pu être démarré."};
constexpr Answer kDropped = {4, u"Vorbel s'est fermé sans transmettre le patient."};

Answer AnswerOf(LinkOutcome outcome) {
    switch (outcome) {
        case LinkOutcome::HandedOff: return kHandedOff;
        case LinkOutcome::NotStarted: return kNotStarted;
        case LinkOutcome::Refused: return kRefused;
        case LinkOutcome::Cancelled: return kCancelled;
    }
    // Any value outside the four cases answers as a cancel.
    return kCancelled;
}

// On the file as it is now, read just before: every byte the answer does not change stays.
void Write(const VddsRequest& request, const Answer& answer) {
    const std::optional<std::string> answered = AnswerVddsExchange(request.bytes, answer.errorLevel, answer.text);
    // When no answer can be built, the file stays untouched.
    if (answered) ReplaceVddsFile(request.path, *answered);
}

}  // namespace

std::optional<std::u16string> VddsRequestPath(std::u16string_view commandLine) {
    std::optional<VddsRequest> request = ReadRequest(commandLine);
    if (!request) return std::nullopt;
    return std::move(request->path);
}

std::u16string RequestToHandOver(std::u16string_view commandLine) {
    // The bare full path gets quotes, so a path with spaces stays one argument.
    if (const auto path = VddsRequestPath(commandLine)) return u"\"" + *path + u"\"";
    return std::u16string(commandLine);
}

std::optional<CapturedPatient> CaptureVddsPatient(std::u16string_view commandLine) {
    const std::optional<VddsRequest> request = ReadRequest(commandLine);
    if (!request) return std::nullopt;
    const std::optional<VddsPatient> read = ReadVddsPatient(request->bytes);
    if (!read) return std::nullopt;
    CapturedPatient captured;
    captured.fields = read->patient;
    if (read->birthDate) captured.extras.birthDate = LocalDateText(*read->birthDate);
    captured.extras.sex = read->sex;
    return captured;
}

void AnswerVddsRequest(std::u16string_view commandLine, LinkOutcome outcome) {
    if (const auto request = ReadRequest(commandLine)) Write(*request, AnswerOf(outcome));
}

void AnswerDroppedVddsRequest(std::u16string_view commandLine) {
    const auto request = ReadRequest(commandLine);
    if (!request) return;
    const std::optional<VddsAnswer> answered = ReadVddsAnswer(request->bytes);
    // A ready answer already there stays; otherwise error level 4 is written.
    if (answered && answered->ready) return;
    Write(*request, kDropped);
}

}  // namespace vorbel
