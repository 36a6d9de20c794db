/*
 * Turns the text a page shows for a count into an answer, using UsableCount's verdict and
 * rewriting the parsed value through to_string.
 */
#include "list_engine/counted_answer.h"

#include <string>

#include "list_engine/input/usable_count.h"

namespace vq::list {

Answer CountedAnswer(const Text& shown) {
  const std::optional<std::int64_t> count = UsableCount(shown.View());
  if (!count) return {Answer::Kind::kNoAnswer, shown, NoAnswerCause::kCountNotNumber};
  return {Answer::Kind::kFound, Text(std::to_string(*count))};
}

}  // namespace vq::list
