/*
 * Carries each call to the window as a heap std::function whose pointer rides in a posted
 * message's lParam. RunPostedCall deletes it after running it. DropPostedCalls deletes the calls
 * still queued. Deliver deletes it itself when the post fails.
 */
#include "batch_window/win32/win32_window_post.h"

#include <memory>
#include <utility>

namespace vq::batch {

void RunPostedCall(LPARAM carried) {
  const std::unique_ptr<std::function<void()>> call(
      reinterpret_cast<std::function<void()>*>(carried));
  if (call && *call) (*call)();
}

void DropPostedCalls(HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, kPostedCallMessage, kPostedCallMessage, PM_REMOVE)) {
    delete reinterpret_cast<std::function<void()>*>(message.lParam);
  }
}

void Win32WindowPost::SetWindow(HWND window) {
  window_ = window;
}

void Win32WindowPost::Deliver(std::function<void()> call) {
  if (window_ == nullptr) return;
  auto carried = std::make_unique<std::function<void()>>(std::move(call));
  // If the post fails, carried still owns the call and frees it.
  if (PostMessageW(window_, kPostedCallMessage, 0, reinterpret_cast<LPARAM>(carried.get()))) {
    carried.release();  // the window procedure deletes it
  }
}

}  // namespace vq::batch
