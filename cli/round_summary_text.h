// The summary of a round as the command line words it on standard error.
#pragma once

#include <string>

#include "list_engine/round_summary.h"

namespace vq::cli {

// Two or more lines: the round and its counts, then each plate with more violations than at its
// previous check, with both counts and both times. `colour`: ANSI colours, for a terminal only.
[[nodiscard]] std::string RoundSummaryText(const list::RoundSummary& summary,
                                           const std::string& round, bool colour);

}  // namespace vq::cli
