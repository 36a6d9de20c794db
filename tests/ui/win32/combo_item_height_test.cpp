// The province box's item height as the program asks it of the control. Wine keeps the item
// height of a combo box that is not owner-drawn, so MainWindowShape reads it back on Windows
// only; here the messages the window sends while it is made are watched instead, everywhere.
#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "ui/win32/main_window.h"

namespace vq::test {
namespace {

struct Sent {
  HWND to;
  UINT message;
  WPARAM wparam;
  LPARAM lparam;
  LRESULT result;
};

// Only the hook writes, on the test's thread, while a window is made.
std::vector<Sent>* g_sent = nullptr;

LRESULT CALLBACK Watch(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION && g_sent != nullptr) {
    const auto* call = reinterpret_cast<const CWPRETSTRUCT*>(lparam);
    if (call->message == WM_SETFONT || call->message == CB_GETITEMHEIGHT ||
        call->message == CB_SETITEMHEIGHT) {
      g_sent->push_back({call->hwnd, call->message, call->wParam, call->lParam, call->lResult});
    }
  }
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

TEST(ComboItemHeight, IsSetOnePixelAboveWhatTheControlReportsOnceItHasItsFont) {
  std::vector<Sent> sent;
  g_sent = &sent;
  HHOOK hook = SetWindowsHookExW(WH_CALLWNDPROCRET, Watch, nullptr, GetCurrentThreadId());
  ASSERT_NE(hook, nullptr);
  auto window = MainWindow::Create({});
  UnhookWindowsHookEx(hook);
  g_sent = nullptr;
  ASSERT_NE(window, nullptr);
  HWND combo = window->Controls().province_combo;

  // The font goes in first, then the list items' height is read and set one pixel taller.
  std::vector<Sent> to_combo;
  for (const Sent& s : sent) {
    if (s.to == combo) to_combo.push_back(s);
  }
  ASSERT_EQ(to_combo.size(), 3u);
  EXPECT_EQ(to_combo[0].message, static_cast<UINT>(WM_SETFONT));
  EXPECT_EQ(to_combo[0].wparam, reinterpret_cast<WPARAM>(GetStockObject(DEFAULT_GUI_FONT)));
  EXPECT_EQ(to_combo[1].message, static_cast<UINT>(CB_GETITEMHEIGHT));
  EXPECT_EQ(to_combo[1].wparam, 0u);  // the list items, not the selection field
  EXPECT_GT(to_combo[1].result, 0);
  EXPECT_EQ(to_combo[2].message, static_cast<UINT>(CB_SETITEMHEIGHT));
  EXPECT_EQ(to_combo[2].wparam, 0u);
  EXPECT_EQ(to_combo[2].lparam, to_combo[1].result + 1);
}

}  // namespace
}  // namespace vq::test
