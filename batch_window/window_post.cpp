#include "batch_window/window_post.h"

#include <utility>

namespace vq::batch {

void WindowPost::OnUpdates(std::function<void()> on_updates) {
  std::lock_guard lock(mutex_);
  on_updates_ = std::move(on_updates);
}

void WindowPost::UpdatesWaiting() {
  std::function<void()> on_updates;
  {
    std::lock_guard lock(mutex_);
    on_updates = on_updates_;
  }
  if (on_updates) Post(std::move(on_updates));
}

void WindowPost::Post(std::function<void()> call) {
  std::lock_guard lock(mutex_);
  // Delivered under the lock: the window cannot go (MarkGone takes the lock first) meanwhile.
  if (!open_) return;
  // A weak hold: a queue a body keeps inside its post must not keep the post alive.
  Deliver([weak = weak_from_this(), call = std::move(call)] {
    // Checked again: the call may have waited in the queue while the window went.
    const auto post = weak.lock();
    if (post && post->IsOpen()) call();
  });
}

void WindowPost::MarkGone() {
  std::lock_guard lock(mutex_);
  open_ = false;
}

bool WindowPost::IsOpen() const {
  std::lock_guard lock(mutex_);
  return open_;
}

}  // namespace vq::batch
