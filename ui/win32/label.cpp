/*
 * Subclasses a static control so that it paints its own background and caption in a fixed font and
 * colour. It ignores WM_SETFONT, repaints on every new caption and stays transparent to the mouse.
 * The subclass removes itself at WM_NCDESTROY.
 */
#include "ui/win32/label.h"

#include <commctrl.h>

#include <string>

#include "platform/handle_owners_win32.h"

namespace vq {
namespace {

constexpr UINT_PTR kLabelSubclassId = 1;

HFONT LabelFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void PaintLabel(HWND label) {
  PAINTSTRUCT paint;
  HDC dc = BeginPaint(label, &paint);
  RECT area;
  GetClientRect(label, &area);
  FillRect(dc, &area, GetSysColorBrush(COLOR_BTNFACE));

  const int length = GetWindowTextLengthW(label);
  // One extra character for the terminator; copied, not length, bounds what DrawTextW draws.
  std::wstring caption(static_cast<std::size_t>(length) + 1, L'\0');
  const int copied = GetWindowTextW(label, caption.data(), length + 1);
  // The previous background mode and text colour are put back before EndPaint, so the DC leaves as
  // it came.
  const int previous_mode = SetBkMode(dc, TRANSPARENT);
  const COLORREF previous_colour = SetTextColor(dc, RGB(0, 0, 0));
  {
    const win32::SelectedObject font(dc, LabelFont());
    DrawTextW(dc, caption.c_str(), copied, &area, DT_SINGLELINE | DT_LEFT | DT_VCENTER);
  }
  SetTextColor(dc, previous_colour);
  SetBkMode(dc, previous_mode);
  EndPaint(label, &paint);
}

LRESULT CALLBACK LabelProcedure(HWND label, UINT message, WPARAM wparam, LPARAM lparam,
                                UINT_PTR /*id*/, DWORD_PTR /*data*/) {
  switch (message) {
    case WM_ERASEBKGND:
      return 1;  // the paint fills the whole rectangle
    case WM_PAINT:
      PaintLabel(label);
      return 0;
    case WM_SETTEXT: {
      // The text is stored by the default handling first; the label is then invalidated without
      // erasing, since PaintLabel fills its rectangle itself.
      const LRESULT result = DefSubclassProc(label, message, wparam, lparam);
      InvalidateRect(label, nullptr, FALSE);
      return result;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(LabelFont());
    case WM_SETFONT:
      return 0;  // always DEFAULT_GUI_FONT
    case WM_NCHITTEST:
      return HTTRANSPARENT;  // no events: the mouse goes to what lies below
    case WM_NCDESTROY:
      // Removed at the last message the control gets; the default handling still runs after it.
      RemoveWindowSubclass(label, LabelProcedure, kLabelSubclassId);
      break;
    default:
      break;
  }
  return DefSubclassProc(label, message, wparam, lparam);
}

}  // namespace

bool MakeSelfPaintedLabel(HWND label) {
  return SetWindowSubclass(label, LabelProcedure, kLabelSubclassId, 0) != FALSE;
}

}  // namespace vq
