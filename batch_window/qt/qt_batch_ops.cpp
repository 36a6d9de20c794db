#include "batch_window/qt/qt_batch_ops.h"

#include <QMetaObject>

#include <utility>

namespace vq::batch {

QtBatchOps::QtBatchOps(QObject* context, std::function<void()> on_updates)
    : context_(context), on_updates_(std::move(on_updates)) {}

void QtBatchOps::UpdatesWaiting() {
  Post(on_updates_);
}

void QtBatchOps::Post(std::function<void()> on_window_thread) {
  std::lock_guard lock(mutex_);
  // Posted under the lock: the window cannot go (MarkGone takes the lock first) meanwhile.
  if (!open_) return;
  QMetaObject::invokeMethod(
      context_,
      [ops = shared_from_this(), call = std::move(on_window_thread)] {
        // Checked again: the call may have waited in the queue while the window went.
        if (ops->IsOpen()) call();
      },
      Qt::QueuedConnection);
}

void QtBatchOps::MarkGone() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

bool QtBatchOps::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace vq::batch
