// Why a plate failed, as its record keeps it: one short word per cause, so that a window opened
// later (or a script) still tells a refused connection from a page it could not read. Pure.
#pragma once

#include <optional>
#include <string_view>

#include "list_engine/no_answer_cause.h"

namespace vq::list {

// "unreadable-page", "count-not-number", "refused", "no-such-host", "timed-out",
// "broken-exchange".
[[nodiscard]] std::string_view CauseWord(NoAnswerCause cause);

// The cause a record's word names; nothing for an empty word or one this version does not know.
[[nodiscard]] std::optional<NoAnswerCause> CauseOfWord(std::string_view word);

}  // namespace vq::list
