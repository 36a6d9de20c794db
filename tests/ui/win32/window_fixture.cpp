#include "tests/ui/win32/window_fixture.h"

#include <windows.h>

#include <commctrl.h>

#include <algorithm>

#include "tests/support/windows_win32.h"
#include "ui/win32/message_loop.h"

namespace vq::test {

void PumpPending() {
  PumpPending(ProcessMessage);
}

bool PumpUntil(const std::function<bool()>& done, DWORD limit_ms) {
  return PumpUntil(done, limit_ms, ProcessMessage);
}

void PostKey(HWND target, WPARAM key) {
  const UINT scan = MapVirtualKeyW(static_cast<UINT>(key), MAPVK_VK_TO_VSC);
  PostMessageW(target, WM_KEYDOWN, key, static_cast<LPARAM>(1 | (scan << 16)));
  PostMessageW(target, WM_KEYUP, key, static_cast<LPARAM>(1 | (scan << 16) | (3u << 30)));
}

void PostClick(HWND target, POINT at, bool right) {
  // The pointer goes there too: a mouse move that the system makes up from the pointer's real
  // place between the two messages would otherwise drag the click elsewhere.
  POINT on_screen = at;
  ClientToScreen(target, &on_screen);
  SetCursorPos(on_screen.x, on_screen.y);
  const LPARAM point = MAKELPARAM(at.x, at.y);
  PostMessageW(target, right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN, right ? MK_RBUTTON : MK_LBUTTON,
               point);
  PostMessageW(target, right ? WM_RBUTTONUP : WM_LBUTTONUP, 0, point);
}

int ListItemCount(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

void MainWindowTest::SetUp() {
  window_ = MainWindow::Create(WindowSetup());
  ASSERT_NE(window_, nullptr);
  ASSERT_NE(window_->Handle(), nullptr);
  ops_ = window_->Ops();
  // Shown, the window is activated and painted through messages of its own: wait for both.
  HWND window = window_->Handle();
  PumpUntil([window] {
    return GetActiveWindow() == window && GetUpdateRect(window, nullptr, FALSE) == FALSE;
  });
}

void MainWindowTest::TearDown() {
  window_.reset();
  PumpPending();  // what the destroyed window left queued
}

}  // namespace vq::test
