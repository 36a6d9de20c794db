// What the engine's dressing and its kinds of control share on Windows: the skin in force, the
// window properties that mark a dressed window, and one message handler per kind of control.
// All of it runs on the user-interface thread that attached the skin.
#pragma once

#include <windows.h>

#include <commctrl.h>  // needs windows.h first

#include <string>

#include "platform/handle_owners_win32.h"
#include "skin/engine/skin_reader.h"

namespace vq::skin {

enum class Kind : UINT_PTR {
  kNone = 0,
  kFrame,   // a top-level window or dialog: background and caption
  kButton,  // a push button: painted whole
  kLabel,   // a text label: painted whole over the parent's background
  kField,   // an edit box or list view: a flat frame
  kCombo,   // a combo box: a flat frame and our drop button over its own
  kHeader,  // a list view's column header: painted whole
};

inline constexpr wchar_t kProcProperty[] = L"vq.skin.proc";
inline constexpr wchar_t kKindProperty[] = L"vq.skin.kind";
inline constexpr wchar_t kHotProperty[] = L"vq.skin.hot";

// The skin in force on this thread, and what is made from it once.
struct Attached {
  Skin skin;
  win32::UniqueGdi<HBRUSH> field_brush;
  win32::UniqueGdi<HBRUSH> window_brush;
  DWORD thread = 0;
};

// The skin in force; only called while one is (every handler runs for a dressed window).
[[nodiscard]] const Attached& Current();

[[nodiscard]] std::wstring ClassOf(HWND window);
[[nodiscard]] std::wstring TextOf(HWND window);
[[nodiscard]] HFONT FontOf(HWND window);  // the window's font, or DEFAULT_GUI_FONT
[[nodiscard]] bool SameClass(const std::wstring& a, const wchar_t* b);

// The whole window's rectangle in the coordinates of its own window DC (the frame included).
[[nodiscard]] RECT WholeWindowArea(HWND window);

// The window procedure the window had before it was dressed.
LRESULT CallOriginal(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

// The original procedure handles the message, then `paint(window)` goes over what it drew, unless
// the message destroyed the window. For messages after which the platform's control has painted
// outside WM_PAINT.
template <typename Paint>
LRESULT PaintOverOriginal(HWND window, UINT message, WPARAM wparam, LPARAM lparam, Paint paint) {
  const LRESULT result = CallOriginal(window, message, wparam, lparam);
  if (IsWindow(window)) paint(window);
  return result;
}

// Paints what the parent shows under `child` into `area` of the child's device context.
void PaintParentBackground(HWND child, HDC dc, const RECT& area);

// Paints through a memory bitmap, so a control never flickers through its old look.
template <typename Painter>
void PaintBuffered(HWND window, Painter paint) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(window, &ps);
  RECT client{};
  GetClientRect(window, &client);
  {
    const win32::UniqueMemoryDc memory(CreateCompatibleDC(dc));
    const win32::UniqueGdi<HBITMAP> bitmap(CreateCompatibleBitmap(dc, client.right, client.bottom));
    const win32::SelectedObject selected(memory.get(), bitmap.get());
    paint(memory.get(), client);
    BitBlt(dc, 0, 0, client.right, client.bottom, memory.get(), 0, 0, SRCCOPY);
  }
  EndPaint(window, &ps);
}

void RepaintNow(HWND window);

// Answers the colour question a control asks its parent; false when it is not one of ours.
bool ColourMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result);

// List views take their colours by message; set them whenever the list is dressed.
void DressListView(HWND list);

// One handler per kind: each paints its kind and passes the rest to the original procedure.
LRESULT FrameMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT ButtonMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT LabelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT FieldMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT ComboMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
LRESULT HeaderMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);

}  // namespace vq::skin
