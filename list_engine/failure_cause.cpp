/*
 * Maps each NoAnswerCause to the short word a record keeps and back again, with both directions
 * reading one table of six pairs, so a word written and a word read never disagree.
 */
#include "list_engine/failure_cause.h"

#include "text/word_table.h"

namespace vq::list {
namespace {

constexpr WordTable<NoAnswerCause, 6> kWords{{
    {NoAnswerCause::kUnreadablePage, "unreadable-page"},
    {NoAnswerCause::kCountNotNumber, "count-not-number"},
    {NoAnswerCause::kRefused, "refused"},
    {NoAnswerCause::kNoSuchHost, "no-such-host"},
    {NoAnswerCause::kTimedOut, "timed-out"},
    {NoAnswerCause::kBrokenExchange, "broken-exchange"},
}};

}  // namespace

std::string_view CauseWord(NoAnswerCause cause) {
  return WordOf(kWords, cause);
}

std::optional<NoAnswerCause> CauseOfWord(std::string_view word) {
  return ValueOfWord(kWords, word);
}

}  // namespace vq::list
