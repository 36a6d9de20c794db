// The batch window's operations on Qt: a run's news posted to the window's thread, never waited
// for, and dropped once the window is gone.
#pragma once

#include <QObject>

#include <functional>
#include <memory>
#include <mutex>

#include "batch_window/batch_window_ops.h"

namespace vq::batch {

class QtBatchOps final : public BatchWindowOps, public std::enable_shared_from_this<QtBatchOps> {
 public:
  // `context` is the window: it marks the operations gone before it is destroyed. `on_updates`
  // runs on its thread.
  QtBatchOps(QObject* context, std::function<void()> on_updates);

  void UpdatesWaiting() override;
  // Runs `on_window_thread` on the window's thread while the window is there; any thread.
  void Post(std::function<void()> on_window_thread);

  // The window's thread, at teardown: nothing more reaches the window. Idempotent.
  void MarkGone();

 private:
  [[nodiscard]] bool IsOpen() const;

  QObject* const context_;
  const std::function<void()> on_updates_;
  mutable std::mutex mutex_;
  bool open_ = true;
};

}  // namespace vq::batch
