// Calls to the Qt batch window's thread, through its event queue.
#pragma once

#include <QObject>

#include <functional>

#include "batch_window/window_post.h"

namespace vq::batch {

class QtWindowPost final : public WindowPost {
 public:
  // `context` is the window: the session marks the posts gone before it is destroyed.
  explicit QtWindowPost(QObject* context) : context_(context) {}

 protected:
  void Deliver(std::function<void()> call) override;

 private:
  QObject* const context_;
};

}  // namespace vq::batch
