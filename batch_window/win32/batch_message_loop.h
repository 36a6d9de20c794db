// The message loop of the batch window's thread: Ctrl+V for the window, the dialog keys (Tab,
// Shift+Tab, the arrows, Enter and space on a button, Esc) for it and its question box.
#pragma once

#include <windows.h>

namespace vq::batch {

// Hands one message to the window's own keys, then to the dialog keys of the window it belongs
// to, and else translates and dispatches it. The window's thread.
void ProcessBatchMessage(const MSG& message);

// Runs until the last batch window is gone (the quit message), then gives its exit code; 0 at
// once when none exists. Blocks; the window's thread.
int RunBatchMessageLoop();

// True while RunBatchMessageLoop runs on this thread.
[[nodiscard]] bool BatchMessageLoopRunning();

}  // namespace vq::batch
