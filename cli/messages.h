// The texts the program writes to standard error about plates and list lines (UTF-8).
#pragma once

#include <string>

#include "list_engine/input/plate_list.h"

namespace vq::cli {

using list::ListedPlate;
using list::ListProblem;

// "why the line cannot be used".
[[nodiscard]] std::string ProblemText(ListProblem::Kind kind);

// "<where>: <why>: <line>" and a line end; `where` is "FILE:LINE" or the argument's own place.
[[nodiscard]] std::string ProblemLine(const std::string& where, const ListProblem& problem);

// "<where>: <plate>: not the usual shape (6 or 7 characters, no I or O), asked anyway".
[[nodiscard]] std::string UnusualShapeLine(const std::string& where, const ListedPlate& plate);

}  // namespace vq::cli
