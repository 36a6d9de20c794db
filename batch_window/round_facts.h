// The previous check of a plate and the change since: the one place where the rounds of the
// records reach the table.
#pragma once

#include "batch_window/batch_row.h"
#include "text/text.h"

namespace vq::batch {

// How `now` compares to `before` (counts as the page shows them): kSame, kMore or kFewer with
// `delta` set when both are whole numbers; kFirst when there is no earlier count to compare.
[[nodiscard]] RoundFacts CompareCounts(const PreviousCheck& before, const Text& now);

// The facts of a plate's check as the records know them. The records carry no rounds yet, so
// every check is a first one.
[[nodiscard]] RoundFacts RoundFactsOfCheck(const Text& count);

}  // namespace vq::batch
