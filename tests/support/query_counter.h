// Counts the query workers a window starts and those that have ended (the hooks of
// MainWindowSetup), so that a test waits for the end of its queries before it checks that they
// showed nothing, instead of waiting a while.
#pragma once

#include <condition_variable>  // and its durations; <chrono> itself does not build with CP936
#include <functional>
#include <memory>
#include <mutex>

#include "ui/main_window_setup.h"

namespace vq::test {

class QueryCounter {
 public:
  // Hooks the counter into `setup`. The hooks share the counts, so a worker may outlive this.
  void HookInto(MainWindowSetup& setup) const {
    setup.on_query_started = [counts = counts_] { counts->Add(&Counts::started); };
    setup.on_query_ended = [counts = counts_] { counts->Add(&Counts::ended); };
  }

  [[nodiscard]] int Started() const { return counts_->Get(&Counts::started); }
  [[nodiscard]] int Ended() const { return counts_->Get(&Counts::ended); }

  // Blocks until `count` workers have ended, ten seconds at most; whether they have. A test
  // whose workers need the test's thread (a window's) polls Ended() while it runs its events.
  bool WaitForEnded(int count) const {
    std::unique_lock lock(counts_->mutex);
    return counts_->changed.wait_for(lock, std::chrono::seconds(10),
                                     [&] { return counts_->ended >= count; });
  }

 private:
  struct Counts {
    std::mutex mutex;
    std::condition_variable changed;
    int started = 0;
    int ended = 0;

    void Add(int Counts::*count) {
      {
        std::lock_guard lock(mutex);
        ++(this->*count);
      }
      changed.notify_all();
    }
    int Get(int Counts::*count) {
      std::lock_guard lock(mutex);
      return this->*count;
    }
  };
  std::shared_ptr<Counts> counts_ = std::make_shared<Counts>();
};

}  // namespace vq::test
