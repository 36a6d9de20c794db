// The texts the program writes to standard error about plates and list lines (UTF-8).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "list_engine/input/plate_list.h"
#include "list_engine/pacing.h"

namespace vq::cli {

using list::ListedPlate;
using list::ListProblem;
using list::NoAnswerCause;

// "why the line cannot be used".
[[nodiscard]] std::string ProblemText(ListProblem::Kind kind);

// "<where>: <why>: <line>" and a line end; `where` is "FILE:LINE" or the argument's own place,
// shown escaped as outside text.
[[nodiscard]] std::string ProblemLine(const std::string& where, const ListProblem& problem);

// "<where>: <plate>: not the usual shape (6 or 7 characters, no I or O), asked anyway".
[[nodiscard]] std::string UnusualShapeLine(const std::string& where, const ListedPlate& plate);

// Said once for a list whose plates were written with a space, a dash or lower-case letters
// (`name` printable): how many, and the first.
[[nodiscard]] std::string LooselyWrittenLine(const std::string& name, const list::PlateList& list);

// Why there was no usable answer, in a user's words: "the connection was refused ...".
[[nodiscard]] std::string CauseText(NoAnswerCause cause);

// "1 plate", "2 plates": `count` and the noun in its number (an "s" added for more than one).
[[nodiscard]] std::string Counted(std::int64_t count, std::string_view noun);

}  // namespace vq::cli
