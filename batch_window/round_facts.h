// The previous check of a plate and the change since: the one place where the rounds of the
// records reach the table.
#pragma once

#include <cstdint>
#include <optional>

#include "batch_window/batch_row.h"
#include "list_engine/input/answered_records.h"

namespace vq::batch {

// A found check as a row shows it.
[[nodiscard]] PreviousCheck ShownCheck(const std::optional<list::Check>& check);

// How a check of `now` (nothing: it failed) compares with the plate's latest found check of an
// earlier round, `before`: kFirst without one, else kSame, kMore or kFewer with `delta` set.
[[nodiscard]] RoundFacts RoundFactsOf(const std::optional<list::Check>& before,
                                      std::optional<std::int64_t> now);

}  // namespace vq::batch
