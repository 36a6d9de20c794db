#include "list_engine/run_stop.h"

namespace vq::list {

void RunStop::Stop() {
  {
    std::lock_guard lock(mutex_);
    stopped_ = true;
    // Each stays valid while the lock is held: its owner detaches it before letting it go.
    for (ExchangeStop* stop : in_flight_) stop->Stop();
  }
  stopped_changed_.notify_all();
}

bool RunStop::Stopped() const {
  std::lock_guard lock(mutex_);
  return stopped_;
}

Clock::time_point RunStop::Now() {
  return Clock::now();
}

bool RunStop::WaitUntil(Clock::time_point until) {
  std::unique_lock lock(mutex_);
  // A moment already past (a pause of 0) is no reason to give up the processor.
  if (stopped_ || Clock::now() >= until) return !stopped_;
  stopped_changed_.wait_until(lock, until, [&] { return stopped_; });
  return !stopped_;
}

void RunStop::Attach(ExchangeStop& stop) {
  std::lock_guard lock(mutex_);
  if (stopped_) stop.Stop();
  in_flight_.insert(&stop);
}

void RunStop::Detach(ExchangeStop& stop) {
  std::lock_guard lock(mutex_);
  in_flight_.erase(&stop);
}

}  // namespace vq::list
