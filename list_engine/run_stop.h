// The end of a run on request: Ctrl-C and its kin call Stop(), which ends every wait at once and
// stops every exchange in flight. It is also the run's real Waiter.
#pragma once

#include <condition_variable>
#include <mutex>
#include <set>

#include "list_engine/pacing.h"
#include "web/exchange_stop.h"

namespace vq::list {

class RunStop : public Waiter {
 public:
  // Any thread (not a signal handler: interruption.h calls it from a thread of its own).
  void Stop();
  [[nodiscard]] bool Stopped() const;

  [[nodiscard]] Clock::time_point Now() override;
  [[nodiscard]] bool WaitUntil(Clock::time_point until) override;

  // An exchange about to run: Stop() stops it until it is detached (at once if it came already).
  // The caller keeps `stop` alive until Detach().
  void Attach(ExchangeStop& stop);
  void Detach(ExchangeStop& stop);

 private:
  mutable std::mutex mutex_;
  std::condition_variable stopped_changed_;
  bool stopped_ = false;
  std::set<ExchangeStop*> in_flight_;
};

}  // namespace vq::list
