#include "list_engine/list_run.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <optional>
#include <thread>

namespace vq::list {
namespace {

// The pause of the run as a whole: a plate's first query starts `pause` after the latest start or
// settling of any plate of the run, whichever worker it was, so `--jobs` adds queries in flight,
// never queries per second. The very first query of the run does not wait.
class PauseTurns {
 public:
  explicit PauseTurns(Clock::duration pause) : pause_(pause) {}

  // Blocks until this worker's turn to start a plate (true) or an interruption (false).
  [[nodiscard]] bool WaitForTurn(Waiter& waiter) {
    std::optional<Clock::time_point> turn;
    {
      std::lock_guard lock(mutex_);
      const Clock::time_point now = waiter.Now();
      if (latest_) turn = std::max(now, *latest_ + pause_);
      latest_ = turn.value_or(now);
    }
    return !turn || waiter.WaitUntil(*turn);
  }

  // A plate was settled: the next start keeps its pause from now.
  void Settled(Waiter& waiter) {
    std::lock_guard lock(mutex_);
    const Clock::time_point now = waiter.Now();
    latest_ = latest_ ? std::max(*latest_, now) : now;
  }

 private:
  const Clock::duration pause_;
  std::mutex mutex_;
  std::optional<Clock::time_point> latest_;
};

// Whether a failure says the service is not there at all, rather than a plate's bad luck.
bool Unreachable(const Settled& settled) {
  return settled.kind == Settled::Kind::kFailed &&
         (settled.cause == NoAnswerCause::kRefused || settled.cause == NoAnswerCause::kNoSuchHost);
}

}  // namespace

ListRunCounts RunList(const std::vector<const ListedPlate*>& plates, const AskPlate& ask,
                      const RecordPlate& record, Waiter& waiter, const Pacing& pacing, int jobs,
                      RunObserver* observer) {
  RateGate gate;
  PauseTurns turns(pacing.pause);
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ending{false};
  std::mutex counts_mutex;
  ListRunCounts counts;

  const auto work = [&] {
    while (!ending) {
      const std::size_t index = next++;
      if (index >= plates.size()) return;
      const ListedPlate& plate = *plates[index];
      if (!turns.WaitForTurn(waiter)) break;
      AskEvents events;
      if (observer != nullptr) {
        observer->Asking(plate);
        events.rate_limited = [observer, &plate](Clock::time_point until) {
          observer->Waiting(plate, until, true);
        };
        events.retrying = [observer, &plate](int, Clock::time_point until) {
          observer->Waiting(plate, until, false);
        };
      }
      const Settled settled =
          AskUntilSettled([&] { return ask(plate); }, gate, waiter, pacing, events);
      if (settled.kind == Settled::Kind::kInterrupted) break;
      turns.Settled(waiter);
      std::lock_guard lock(counts_mutex);
      if (ending) return;  // another worker could not write: nothing more is written
      if (!record(plate, settled)) {
        counts.write_failed = true;
        ending = true;
        return;
      }
      const bool first_settled = counts.found + counts.failed == 0;
      ++(settled.kind == Settled::Kind::kFound ? counts.found : counts.failed);
      if (observer != nullptr) observer->Recorded(plate, settled);
      // Walking the rest of the list into the same failure would only take its retries' time.
      if (first_settled && Unreachable(settled)) {
        counts.unreachable = settled.cause;
        ending = true;
        return;
      }
    }
    std::lock_guard lock(counts_mutex);
    if (!counts.write_failed && !counts.unreachable) counts.interrupted = true;
    ending = true;
  };

  const int workers =
      std::clamp(jobs, 1, static_cast<int>(std::max<std::size_t>(plates.size(), 1)));
  std::vector<std::thread> others;
  for (int i = 1; i < workers; ++i) others.emplace_back(work);
  work();
  for (std::thread& other : others) other.join();
  return counts;
}

}  // namespace vq::list
