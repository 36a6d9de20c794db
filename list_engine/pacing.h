// How a run paces its queries: the rate-limit pause every worker honours, the retries with their
// growing waits. Written against a Waiter, so tests step a clock instead of sleeping.
#pragma once

#include <chrono>
#include <functional>
#include <mutex>
#include <optional>
#include <string_view>

#include "list_engine/no_answer_cause.h"
#include "text/text.h"

namespace vq::list {

using Clock = std::chrono::steady_clock;

// Where a run waits. The real one (RunStop) sleeps until the time or an interruption.
class Waiter {
 public:
  virtual ~Waiter() = default;
  [[nodiscard]] virtual Clock::time_point Now() = 0;
  // Blocks until `until` has come (true) or the run is interrupted (false, at once).
  [[nodiscard]] virtual bool WaitUntil(Clock::time_point until) = 0;
};

struct Pacing {
  Clock::duration pause = std::chrono::seconds(2);       // between plates, for all workers
  Clock::duration rate_wait = std::chrono::seconds(30);  // after a rate-limit page, for all
  Clock::duration retry_wait = std::chrono::seconds(5);  // before the first retry; doubles
  int retries = 3;                                       // after the first unusable answer
};

// Seconds as people write them: decimal digits with at most one point ("2", "0.5", ".5", "5.").
// Signs, exponents, hexadecimal, "nan" and "inf" are no number of seconds here.
[[nodiscard]] std::optional<double> DecimalSeconds(std::string_view text);

// A number of seconds as the clock's duration.
[[nodiscard]] Clock::duration SecondsDuration(double seconds);

// The wait before retry number `retry` (1, 2, ...): retry_wait, then twice it, four times...,
// never more than ten minutes.
[[nodiscard]] Clock::duration RetryWait(const Pacing& pacing, int retry);

// The rate-limit pause that all workers share: after a rate-limit page no worker starts a query
// until it has passed. Any thread.
class RateGate {
 public:
  // No query starts before `until` (a later pause already set stays).
  void Limit(Clock::time_point until);
  // Blocks until no pause holds (true) or the run is interrupted (false).
  [[nodiscard]] bool WaitForTurn(Waiter& waiter);
  // The end of the pause holding at `now`, if one does.
  [[nodiscard]] std::optional<Clock::time_point> PausedUntil(Clock::time_point now) const;

 private:
  mutable std::mutex mutex_;
  Clock::time_point until_{};
};

// What one exchange gave.
struct Answer {
  enum class Kind { kFound, kRateLimited, kNoAnswer, kStopped };
  Kind kind = Kind::kNoAnswer;
  Text count;                                            // with kFound
  NoAnswerCause cause = NoAnswerCause::kUnreadablePage;  // with kNoAnswer
};

// How a plate ended after all its asking.
struct Settled {
  enum class Kind { kFound, kFailed, kInterrupted };
  Kind kind = Kind::kFailed;
  Text count;                                            // with kFound
  int asked = 0;                                         // exchanges made
  NoAnswerCause cause = NoAnswerCause::kUnreadablePage;  // with kFailed: of the last exchange
};

// Told as the asking goes, for the progress line and messages; each may be empty.
struct AskEvents {
  std::function<void(Clock::time_point until)> rate_limited;
  std::function<void(int retry, Clock::time_point until)> retrying;
};

// Asks for one plate until it is answered or has used its retries: a rate-limit page pauses every
// worker for `rate_wait` and the plate is asked again (that uses no retry); an unusable answer is
// asked again after RetryWait, `retries` times. Blocks; any thread.
[[nodiscard]] Settled AskUntilSettled(const std::function<Answer()>& ask, RateGate& gate,
                                      Waiter& waiter, const Pacing& pacing,
                                      const AskEvents& events = {});

}  // namespace vq::list
