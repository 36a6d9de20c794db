/*
 * Routes each message of the batch window's thread through three stages in turn: the owning batch
 * window's own keys, then IsDialogMessageW for a batch window, problems box or schedule box root,
 * then ordinary translation and dispatch. A thread-local flag marks the loop as running. The
 * window procedure reads that flag before posting the quit message.
 */
#include "batch_window/win32/batch_message_loop.h"

#include "batch_window/win32/batch_window.h"
#include "batch_window/win32/problems_box.h"
#include "batch_window/win32/schedule_box.h"

namespace vq::batch {
namespace {
// One flag per thread, set only for the loop's duration.
thread_local bool t_loop_running = false;
}  // namespace

void ProcessBatchMessage(const MSG& message) {
  // The window's keys come first, so Ctrl+V and Enter on a button are taken before
  // IsDialogMessageW treats them as dialog keys.
  if (BatchWindow* window = BatchWindow::Owning(message.hwnd);
      window != nullptr && window->TakeKey(message)) {
    return;
  }
  if (message.hwnd != nullptr) {
    HWND root = GetAncestor(message.hwnd, GA_ROOT);
    // The root is used so that a key in any child reaches its top window's dialog handling.
    if ((BatchWindow::IsBatchWindow(root) || IsProblemsBox(root) || IsScheduleBox(root)) &&
        IsDialogMessageW(root, const_cast<MSG*>(&message))) {
      return;
    }
  }
  TranslateMessage(&message);
  DispatchMessageW(&message);
}

int RunBatchMessageLoop() {
  // With no window, no quit message would ever come and GetMessageW would block forever.
  if (BatchWindow::LiveCount() == 0) return 0;
  t_loop_running = true;
  MSG message{};
  while (GetMessageW(&message, nullptr, 0, 0) > 0) ProcessBatchMessage(message);
  t_loop_running = false;
  // GetMessageW returns 0 on WM_QUIT, whose wParam is the exit code; a -1 error return leaves
  // another message and gives 0.
  return message.message == WM_QUIT ? static_cast<int>(message.wParam) : 0;
}

bool BatchMessageLoopRunning() {
  return t_loop_running;
}

}  // namespace vq::batch
