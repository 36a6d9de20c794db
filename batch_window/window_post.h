// Calls from other threads to the batch window's thread: a run's news and the results file's
// reading. Never waited for, and dropped once the window is gone. Each platform delivers the
// call through its own event queue.
#pragma once

#include <functional>
#include <memory>
#include <mutex>

#include "batch_window/batch_window_ops.h"

namespace vq::batch {

class WindowPost : public BatchWindowOps, public std::enable_shared_from_this<WindowPost> {
 public:
  WindowPost() = default;
  WindowPost(const WindowPost&) = delete;
  WindowPost& operator=(const WindowPost&) = delete;

  // What a run's news runs on the window's thread; set by the session before its first run.
  void OnUpdates(std::function<void()> on_updates);
  void UpdatesWaiting() override;

  // Runs `call` on the window's thread while the window is there; any thread.
  void Post(std::function<void()> call);

  // The window's thread, at teardown: nothing more reaches the window. Idempotent.
  void MarkGone();
  [[nodiscard]] bool IsOpen() const;

 protected:
  // Puts `call` in the window's event queue; it runs there later. Called under the lock, so the
  // window is there while it runs; it must not call back into this object.
  virtual void Deliver(std::function<void()> call) = 0;

 private:
  mutable std::mutex mutex_;
  bool open_ = true;
  std::function<void()> on_updates_;
};

}  // namespace vq::batch
