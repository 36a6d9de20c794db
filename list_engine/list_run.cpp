#include "list_engine/list_run.h"

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

namespace vq::list {

ListRunCounts RunList(const std::vector<const ListedPlate*>& plates, const AskPlate& ask,
                      const RecordPlate& record, Waiter& waiter, const Pacing& pacing, int jobs,
                      RunObserver* observer) {
  RateGate gate;
  std::atomic<std::size_t> next{0};
  std::atomic<bool> ending{false};
  std::mutex counts_mutex;
  ListRunCounts counts;

  const auto work = [&] {
    bool first = true;
    while (!ending) {
      const std::size_t index = next++;
      if (index >= plates.size()) return;
      const ListedPlate& plate = *plates[index];
      // The pause comes between this worker's queries, not before its first.
      if (!first && !waiter.WaitUntil(waiter.Now() + pacing.pause)) break;
      first = false;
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
      std::lock_guard lock(counts_mutex);
      if (ending) return;  // another worker could not write: nothing more is written
      if (!record(plate, settled)) {
        counts.write_failed = true;
        ending = true;
        return;
      }
      ++(settled.kind == Settled::Kind::kFound ? counts.found : counts.failed);
      if (observer != nullptr) observer->Recorded(plate, settled);
    }
    std::lock_guard lock(counts_mutex);
    if (!counts.write_failed) counts.interrupted = true;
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
