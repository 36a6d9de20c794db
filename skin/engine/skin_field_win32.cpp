// Edit boxes and list views with a sunken edge: a flat frame in the skin's colours.
#include "skin/engine/skin_kinds_win32.h"

#include "skin/engine/skin_paint_win32.h"

namespace vq::skin {

namespace {

// Runs after the original procedure has drawn its sunken edge, and paints over it through a DC
// covering the whole window, so the frame rectangle starts at (0,0) and includes the border.
void PaintFieldFrame(HWND window) {
  const win32::WindowDc window_dc(window, win32::WindowDc::Area::kWhole);
  HDC dc = window_dc.get();
  if (dc == nullptr) return;
  const RECT frame = WholeWindowArea(window);
  const Skin& skin = Current().skin;
  // The inner ring takes the colour of the client area behind it: the list colour for list views
  // and the field colour for edit boxes.
  const bool list = SameClass(ClassOf(window), WC_LISTVIEWW);
  // The outer line follows focus, which is why focus changes repaint the frame.
  const Colour outer = GetFocus() == window ? skin.focus : skin.field_border;
  // One outer line plus inner_width rings cover the system edge: with SM_CXEDGE 2 that is one
  // outer line and one inner ring.
  PaintFlatFrame(dc, frame, ToColorRef(outer), ToColorRef(list ? skin.list : skin.field),
                 GetSystemMetrics(SM_CXEDGE) - 1);
}

}  // namespace

LRESULT FieldMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_CREATE: {
      const LRESULT result = CallOriginal(window, message, wparam, lparam);
      // Colours are set only when creation succeeded (a zero result) and the window is a list
      // view. Edit boxes get theirs from the parent's colour answer instead.
      if (result == 0 && SameClass(ClassOf(window), WC_LISTVIEWW)) DressListView(window);
      return result;
    }
    case WM_NCPAINT:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      return PaintOverOriginal(window, message, wparam, lparam, PaintFieldFrame);
    default:
      break;
  }
  return CallOriginal(window, message, wparam, lparam);
}

}  // namespace vq::skin
