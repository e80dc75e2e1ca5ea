// A practice program that speaks VDDS-media starts Vorbel with the path of an exchange file: the
// patient comes from its section [PATIENT], and the answer goes back into the same file, written
// once by the process that ran or dropped the link.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "app/captured_patient.h"

namespace vorbel {

// The full path of the file the command line names, quotes taken off, when that file holds
// [PATIENT]; nullopt for any other command line, which goes on as any other.
std::optional<std::u16string> VddsRequestPath(std::u16string_view commandLine);

// The command line to hand to the button: an exchange file by its full path between quotes, for
// the button runs in a folder of its own; any other command line unchanged.
std::u16string RequestToHandOver(std::u16string_view commandLine);

// The patient of the exchange file the command line names; nullopt when it names none.
std::optional<CapturedPatient> CaptureVddsPatient(std::u16string_view commandLine);

// How a request ended, for the practice program: READY=1 with ERRORLEVEL 0 once the hand-off ran,
// else its error level and French ERRORTEXT. Nothing happens for a command line that names no
// exchange file.
void AnswerVddsRequest(std::u16string_view commandLine, LinkOutcome outcome);
// Nobody will hand the request off (the button was ending, or never received it): answered as
// such, unless the file already holds an answer.
void AnswerDroppedVddsRequest(std::u16string_view commandLine);

}  // namespace vorbel
