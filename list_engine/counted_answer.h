// The answer a page with a count gives: found only when the count is a usable number.
#pragma once

#include "list_engine/pacing.h"
#include "text/text.h"

namespace vq::list {

// kFound with the count's digits written plainly ("007" -> "7") when UsableCount takes `shown`;
// else kNoAnswer, keeping `shown` so that a message can quote it (escaped). Pure, any thread.
[[nodiscard]] Answer CountedAnswer(const Text& shown);

}  // namespace vq::list
