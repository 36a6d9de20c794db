// Calls to the Win32 batch window's thread: each is posted to the window as a private message
// that carries it.
#pragma once

#include <windows.h>

#include <functional>

#include "batch_window/window_post.h"

namespace vq::batch {

// The private message: lParam points to a std::function<void()> that the window procedure runs
// and deletes (RunPostedCall).
inline constexpr UINT kPostedCallMessage = WM_APP + 20;

// Runs and deletes the call that a kPostedCallMessage carries. The window's thread.
void RunPostedCall(LPARAM carried);
// Deletes the calls still queued for `window` unrun, as it is destroyed. The window's thread.
void DropPostedCalls(HWND window);

class Win32WindowPost final : public WindowPost {
 public:
  // The window the calls go to, made after this object; calls posted before go nowhere. Set
  // before the session that posts exists, so before any other thread holds this object.
  void SetWindow(HWND window);

 protected:
  void Deliver(std::function<void()> call) override;

 private:
  HWND window_ = nullptr;
};

}  // namespace vq::batch
