/*
 * Measures how late calls posted to a window's thread run. State is held by shared_ptr by the
 * probe, its poster thread and every posted call, so a call still queued after the probe is gone
 * writes into live state. Start launches the poster, which posts one call per period and counts
 * it; each call records its lateness under the mutex on the window thread. Call Stop, then run the
 * window's events until AllRan holds, then read Figures.
 */
#include "bench/batch_window/stall_probe.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <utility>
#include <vector>

namespace vq::bench {

using Clock = std::chrono::steady_clock;

// Shared with the calls in the queue, which may outlive the probe.
struct StallProbe::State {
  std::mutex mutex;
  std::condition_variable wake;
  bool stopping = false;
  // Raised before each post, so the count of recorded lateness can never exceed it.
  std::atomic<std::int64_t> posted{0};
  std::vector<Clock::duration> lateness;  // one per call run, under `mutex`
  Clock::time_point started;
  Clock::duration longest{0};
  Clock::time_point longest_posted;
};

StallProbe::StallProbe(Post post, std::chrono::microseconds period)
    : post_(std::move(post)), period_(period), state_(std::make_shared<State>()) {}

StallProbe::~StallProbe() {
  Stop();
}

void StallProbe::Start() {
  if (poster_.joinable()) return;
  state_->stopping = false;
  state_->started = Clock::now();
  poster_ = std::thread([state = state_, post = post_, period = period_] {
    Clock::time_point next = Clock::now();
    std::unique_lock lock(state->mutex);
    while (!state->stopping) {
      // The mutex is let go while posting, so calls running on the window thread at the same time
      // never wait on the poster.
      lock.unlock();
      const Clock::time_point posted_at = Clock::now();
      state->posted.fetch_add(1);
      post([state, posted_at] {
        const Clock::duration late = Clock::now() - posted_at;
        const std::lock_guard ran_lock(state->mutex);
        state->lateness.push_back(late);
        if (late > state->longest) {
          state->longest = late;
          state->longest_posted = posted_at;
        }
      });
      // A probe thread that was itself held up goes on from now rather than posting a burst.
      next = std::max(next + period, Clock::now());
      lock.lock();
      // Sleeps until the next period unless Stop sets stopping first; the predicate is checked
      // under the mutex.
      state->wake.wait_until(lock, next, [&state] { return state->stopping; });
    }
  });
}

void StallProbe::Stop() {
  if (!poster_.joinable()) return;
  {
    const std::lock_guard lock(state_->mutex);
    // Set under the mutex so the poster cannot miss it between checking the predicate and starting
    // to wait.
    state_->stopping = true;
  }
  state_->wake.notify_all();
  poster_.join();
}

bool StallProbe::AllRan() const {
  const std::lock_guard lock(state_->mutex);
  return static_cast<std::int64_t>(state_->lateness.size()) == state_->posted.load();
}

StallFigures StallProbe::Figures() const {
  std::vector<Clock::duration> lateness;
  StallFigures figures;
  {
    const std::lock_guard lock(state_->mutex);
    lateness = state_->lateness;
    figures.longest_at = std::chrono::duration_cast<std::chrono::milliseconds>(
        state_->longest_posted - state_->started);
  }
  figures.posted = state_->posted.load();
  figures.ran = static_cast<std::int64_t>(lateness.size());
  if (lateness.empty()) return figures;
  std::sort(lateness.begin(), lateness.end());
  const auto micro = [](Clock::duration d) {
    return std::chrono::duration_cast<std::chrono::microseconds>(d);
  };
  Clock::duration total{0};
  for (const Clock::duration late : lateness) total += late;
  figures.longest = micro(lateness.back());
  // Index of the 99th percentile in the sorted list: with 1000 calls, 999 * 99 / 100 = 989; with
  // one call, 0.
  figures.p99 = micro(lateness[(lateness.size() - 1) * 99 / 100]);
  figures.mean = micro(total / static_cast<std::int64_t>(lateness.size()));
  return figures;
}

}  // namespace vq::bench
