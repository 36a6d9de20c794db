/*
 * Gives small owned popup boxes a shared window class, creation, font-set children, wrapped-text
 * measurement and placement. CreateBox and PlaceOverOwner use the same kBoxStyle and
 * kBoxExtendedStyle. This lets the client size passed to PlaceOverOwner turn into the box's exact
 * outer size.
 */
#include "batch_window/win32/box_window.h"

#include <algorithm>

#include "batch_window/win32/message_font.h"
#include "ui/win32/gbk_wide.h"

namespace vq::batch {
namespace {

constexpr DWORD kBoxStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kBoxExtendedStyle = WS_EX_DLGMODALFRAME;

}  // namespace

bool RegisterBoxClass(ATOM& atom, const wchar_t* name, WNDPROC procedure) {
  // A nonzero atom means the class is already registered, so later calls return true without
  // registering again.
  if (atom != 0) return true;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.lpfnWndProc = procedure;
  window_class.cbWndExtra = DLGWINDOWEXTRA;  // the system's dialog handling: Tab, Enter, Esc
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
  window_class.lpszClassName = name;
  atom = RegisterClassExW(&window_class);
  return atom != 0;
}

HWND CreateBox(const wchar_t* class_name, const Text& title, HWND owner) {
  // The box starts at zero size at 0,0 and is hidden until sized by PlaceOverOwner; the GBK title
  // is widened first.
  return CreateWindowExW(kBoxExtendedStyle, class_name, WideFromGbk(title).c_str(), kBoxStyle, 0, 0,
                         0, 0, owner, nullptr, GetModuleHandleW(nullptr), nullptr);
}

HWND BoxChild(HWND parent, const wchar_t* class_name, const std::wstring& text, DWORD style,
              DWORD extended_style, int id, HFONT font) {
  HWND child = CreateWindowExW(
      extended_style, class_name, text.c_str(), WS_CHILD | WS_VISIBLE | style, 0, 0, 0, 0, parent,
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), GetModuleHandleW(nullptr), nullptr);
  // FALSE skips the redraw, since the child is still zero-sized and is placed later.
  if (child != nullptr) SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  return child;
}

int WrappedTextHeight(HFONT font, const std::wstring& text, int width) {
  const win32::WindowDc screen(nullptr);
  const win32::SelectedObject selected(screen.get(), font);
  RECT area{0, 0, width, 0};
  // With DT_CALCRECT nothing is drawn and only the bottom grows to the wrapped height, for example
  // three lines of a 16-pixel font give 48.
  DrawTextW(screen.get(), text.c_str(), static_cast<int>(text.size()), &area,
            DT_CALCRECT | DT_WORDBREAK | DT_NOPREFIX);
  return area.bottom - area.top;
}

void PlaceOverOwner(HWND box, HWND owner, int width, int height) {
  RECT outer{0, 0, width, height};
  // Grows the client rectangle by the caption and frame of this style.
  AdjustWindowRectEx(&outer, kBoxStyle, FALSE, kBoxExtendedStyle);
  RECT owner_area{};
  GetWindowRect(owner, &owner_area);
  const int outer_width = outer.right - outer.left;
  const int outer_height = outer.bottom - outer.top;
  // For example, an owner spanning 100 to 900 and a 400-wide box give a left edge of 100 + (800 -
  // 400) / 2 = 300.
  const int left = owner_area.left + ((owner_area.right - owner_area.left) - outer_width) / 2;
  const int top = owner_area.top + ((owner_area.bottom - owner_area.top) - outer_height) / 2;
  // Clamping at zero stops a box larger than its owner, or an owner off the top-left, from getting
  // a negative position.
  SetWindowPos(box, nullptr, std::max(0, left), std::max(0, top), outer_width, outer_height,
               SWP_NOZORDER | SWP_NOACTIVATE);
}

}  // namespace vq::batch
