// Combo boxes: a flat frame and our drop button, painted over the platform's after each change.
#include "skin/engine/skin_kinds_win32.h"

#include <algorithm>

#include "skin/engine/skin_paint_win32.h"

namespace vq::skin {

namespace {

void PaintComboChrome(HWND combo) {
  COMBOBOXINFO info{};
  info.cbSize = sizeof info;
  if (!GetComboBoxInfo(combo, &info)) return;
  const win32::WindowDc window_dc(combo);
  HDC dc = window_dc.get();
  if (dc == nullptr) return;
  RECT client{};
  GetClientRect(combo, &client);
  const Skin& skin = Current().skin;
  const Colour outer = GetFocus() == combo ? skin.focus : skin.field_border;
  PaintFlatFrame(dc, client, ToColorRef(outer), ToColorRef(skin.field), 1);
  RECT button = info.rcButton;
  button.top = client.top + 1;
  button.bottom = client.bottom - 1;
  button.right = client.right - 1;
  button.left = std::max<LONG>(button.left - 1, client.left + 1);
  PaintDropButton(dc, skin, button);
}

}  // namespace

LRESULT ComboMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_PAINT:
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_KEYDOWN:
    case WM_CAPTURECHANGED:
    case CB_SETCURSEL:
    case CB_SHOWDROPDOWN:
      // The combo box paints its frame and button in many places; ours goes over it after each.
      return PaintOverOriginal(window, message, wparam, lparam, PaintComboChrome);
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC: {
      LRESULT result = 0;
      if (ColourMessage(message, wparam, lparam, &result)) return result;
      break;
    }
    default:
      break;
  }
  return CallOriginal(window, message, wparam, lparam);
}

}  // namespace vq::skin
