// The system's message box on a thread of its own. The window's thread goes on handling its
// events meanwhile (a run's news, the clock), and no call of the session ever runs inside a
// nested message loop; the box itself is the system's, with the system's own buttons.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace vq::batch {

// Shows the box (MessageBoxW with `owner`, `text`, `title`, `type`) and calls `answered` with its
// answer (IDYES, IDNO, IDOK...) on the box's thread once it is closed; `answered` must post to
// the window rather than touch it. An owner is disabled while its box is open. False when no
// thread could be started. The window's thread.
bool ShowBoxAside(HWND owner, std::wstring text, std::wstring title, UINT type,
                  std::function<void(int answer)> answered);

}  // namespace vq::batch
