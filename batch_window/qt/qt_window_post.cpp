/*
 * Queues each call onto the event loop of the thread that owns the window and returns without
 * waiting for it.
 */
#include "batch_window/qt/qt_window_post.h"

#include <QMetaObject>

#include <utility>

namespace vq::batch {

void QtWindowPost::Deliver(std::function<void()> call) {
  QMetaObject::invokeMethod(context_, std::move(call), Qt::QueuedConnection);
}

}  // namespace vq::batch
