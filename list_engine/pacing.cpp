/*
 * Parses seconds as users write them, computes doubling retry waits, and drives the asking for one
 * plate. RateGate keeps one shared end of pause under a mutex: Limit only moves it later, and
 * WaitForTurn sleeps through it with the Waiter and then looks again. AskUntilSettled loops: it
 * waits at the gate and asks, returns on a count or a stop, sets the shared pause on a rate-limit
 * page, or waits RetryWait and asks again until its retries are spent.
 */
#include "list_engine/pacing.h"

#include <algorithm>
#include <charconv>

namespace vq::list {

std::optional<double> DecimalSeconds(std::string_view text) {
  // Text over 20 characters is refused before parsing, and a lone point holds no digit.
  if (text.empty() || text.size() > 20 || text == ".") return std::nullopt;
  bool point = false;
  for (const char c : text) {
    if (c == '.' && !point) {
      point = true;
    } else if (c < '0' || c > '9') {
      return std::nullopt;
    }
  }
  // Locale-free, unlike strtod: a point is the decimal point whatever the user's settings.
  double seconds = 0;
  const char* end = text.data() + text.size();
  if (std::from_chars(text.data(), end, seconds).ptr != end) return std::nullopt;
  return seconds;
}

Clock::duration SecondsDuration(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

Clock::duration RetryWait(const Pacing& pacing, int retry) {
  constexpr Clock::duration kLongest = std::chrono::minutes(10);
  Clock::duration wait = pacing.retry_wait;
  // Doubling stops once ten minutes is reached, so a large retry number cannot overflow: with 5 s,
  // retry 3 waits 20 s, and retry 8 doubles to 640 s and is cut to 600 s.
  for (int i = 1; i < retry && wait < kLongest; ++i) wait *= 2;
  return std::min(wait, kLongest);
}

void RateGate::Limit(Clock::time_point until) {
  std::lock_guard lock(mutex_);
  until_ = std::max(until_, until);
}

bool RateGate::WaitForTurn(Waiter& waiter) {
  while (true) {
    const std::optional<Clock::time_point> until = PausedUntil(waiter.Now());
    if (!until) return true;
    // Another worker may lengthen the pause meanwhile: look again after waking.
    if (!waiter.WaitUntil(*until)) return false;
  }
}

std::optional<Clock::time_point> RateGate::PausedUntil(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  if (now >= until_) return std::nullopt;
  return until_;
}

Settled AskUntilSettled(const std::function<Answer()>& ask, RateGate& gate, Waiter& waiter,
                        const Pacing& pacing, const AskEvents& events) {
  Settled settled;
  int retries_used = 0;
  while (true) {
    if (!gate.WaitForTurn(waiter)) return {Settled::Kind::kInterrupted, {}, settled.asked};
    const Answer answer = ask();
    ++settled.asked;
    switch (answer.kind) {
      case Answer::Kind::kFound:
        return {Settled::Kind::kFound, answer.count, settled.asked};
      case Answer::Kind::kStopped:
        return {Settled::Kind::kInterrupted, {}, settled.asked};
      case Answer::Kind::kRateLimited: {
        // A rate-limit page uses no retry; the loop goes back to the gate, which now holds back
        // every worker.
        const Clock::time_point until = waiter.Now() + pacing.rate_wait;
        gate.Limit(until);
        if (events.rate_limited) events.rate_limited(until);
        break;
      }
      case Answer::Kind::kNoAnswer: {
        // With retries 3, the fourth unusable answer in a row fails the plate and keeps that
        // answer's cause.
        if (retries_used >= pacing.retries) {
          return {Settled::Kind::kFailed, {}, settled.asked, answer.cause};
        }
        ++retries_used;
        const Clock::time_point until = waiter.Now() + RetryWait(pacing, retries_used);
        if (events.retrying) events.retrying(retries_used, until);
        if (!waiter.WaitUntil(until)) return {Settled::Kind::kInterrupted, {}, settled.asked};
        break;
      }
    }
  }
}

}  // namespace vq::list
