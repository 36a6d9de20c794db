/*
 * Sends one plate query and turns the page that comes back into an Answer. The form body is posted
 * and the page is read; a page with no answer becomes kNoAnswer, with a cause taken from the
 * exchange's failure.
 */
#include "list_engine/service.h"

#include "list_engine/counted_answer.h"
#include "query/query_exchange.h"
#include "web/fetch_page.h"

namespace vq::list {
namespace {

NoAnswerCause CauseOf(ExchangeFailure failure) {
  switch (failure) {
    case ExchangeFailure::kNone:
      break;
    case ExchangeFailure::kRefused:
      return NoAnswerCause::kRefused;
    case ExchangeFailure::kNoSuchHost:
      return NoAnswerCause::kNoSuchHost;
    case ExchangeFailure::kTimedOut:
      return NoAnswerCause::kTimedOut;
    case ExchangeFailure::kOther:
      return NoAnswerCause::kBrokenExchange;
  }
  // kNone lands here: the exchange ended whole, so the page itself could not be read.
  return NoAnswerCause::kUnreadablePage;
}

}  // namespace

Answer AskService(const Text& endpoint, std::int32_t province_index, const Text& plate,
                  std::int32_t timeout_ms, ExchangeStop& stop) {
  Text method = "POST";
  const Text body = BuildQueryBody(province_index, plate);
  ExchangeFailure failure = ExchangeFailure::kNone;
  const Text page = FetchPage(endpoint, &method, nullptr, nullptr, &body, nullptr,
                              FetchControls{timeout_ms, &stop, &failure});
  // This is checked before the page is read, so a stopped exchange is kStopped whatever failure it
  // reported.
  if (stop.Stopped()) return {Answer::Kind::kStopped, {}};
  const QueryOutcome outcome = ReadQueryPage(page);
  switch (outcome.kind) {
    case QueryOutcome::Kind::kFound:
      return CountedAnswer(outcome.count);
    case QueryOutcome::Kind::kRateLimited:
      return {Answer::Kind::kRateLimited, {}};
    case QueryOutcome::Kind::kNoAnswer:
      break;
  }
  return {Answer::Kind::kNoAnswer, {}, CauseOf(failure)};
}

}  // namespace vq::list
