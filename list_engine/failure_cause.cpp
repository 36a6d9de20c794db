#include "list_engine/failure_cause.h"

#include <array>
#include <utility>

namespace vq::list {
namespace {

constexpr std::array<std::pair<NoAnswerCause, std::string_view>, 6> kWords{{
    {NoAnswerCause::kUnreadablePage, "unreadable-page"},
    {NoAnswerCause::kCountNotNumber, "count-not-number"},
    {NoAnswerCause::kRefused, "refused"},
    {NoAnswerCause::kNoSuchHost, "no-such-host"},
    {NoAnswerCause::kTimedOut, "timed-out"},
    {NoAnswerCause::kBrokenExchange, "broken-exchange"},
}};

}  // namespace

std::string_view CauseWord(NoAnswerCause cause) {
  for (const auto& [known, word] : kWords) {
    if (known == cause) return word;
  }
  return "unreadable-page";
}

std::optional<NoAnswerCause> CauseOfWord(std::string_view word) {
  for (const auto& [cause, known] : kWords) {
    if (known == word) return cause;
  }
  return std::nullopt;
}

}  // namespace vq::list
