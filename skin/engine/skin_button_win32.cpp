// Push buttons: painted whole, with a hot look under the pointer.
#include "skin/engine/skin_kinds_win32.h"

#include "skin/engine/skin_paint_win32.h"

namespace vq::skin {

namespace {

// Precedence runs disabled, then pressed, then hot, so a pressed button under the pointer shows
// pressed.
ButtonLook LookOf(HWND button) {
  if (!IsWindowEnabled(button)) return ButtonLook::kDisabled;
  // BST_PUSHED is the button's own held-down state.
  if ((SendMessageW(button, BM_GETSTATE, 0, 0) & BST_PUSHED) != 0) return ButtonLook::kPressed;
  if (GetPropW(button, kHotProperty) != nullptr) return ButtonLook::kHot;
  return ButtonLook::kNormal;
}

}  // namespace

LRESULT ButtonMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      // Claims the background is erased, so nothing clears the button before WM_PAINT draws the
      // parent's background itself.
      return 1;
    case WM_PAINT:
    case WM_PRINTCLIENT: {
      const auto paint = [&](HDC dc, const RECT& client) {
        PaintParentBackground(window, dc, client);
        PaintButton(dc, Current().skin, client, LookOf(window), GetFocus() == window,
                    TextOf(window), FontOf(window));
      };
      if (message == WM_PAINT) {
        PaintBuffered(window, paint);
      } else {
        RECT client{};
        GetClientRect(window, &client);
        // WM_PRINTCLIENT hands its device context in wparam; it is painted straight into, without
        // the buffer.
        paint(reinterpret_cast<HDC>(wparam), client);
      }
      return 0;
    }
    case WM_MOUSEMOVE:
      if (GetPropW(window, kHotProperty) == nullptr) {
        // Set only on entering, so leave tracking is asked for once per visit, and WM_MOUSELEAVE
        // removes the property again.
        SetPropW(window, kHotProperty, reinterpret_cast<HANDLE>(1));
        TRACKMOUSEEVENT track{sizeof track, TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        InvalidateRect(window, nullptr, FALSE);
      }
      // Moves still reach the original procedure.
      break;
    case WM_MOUSELEAVE:
      RemovePropW(window, kHotProperty);
      InvalidateRect(window, nullptr, FALSE);
      break;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONUP:
    case WM_LBUTTONDBLCLK:
    case WM_KEYDOWN:
    case WM_KEYUP:
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
    case WM_ENABLE:
    case WM_SETTEXT:
    case WM_CAPTURECHANGED:
    case WM_UPDATEUISTATE:
    case BM_SETSTATE:
    case BM_SETSTYLE:
      // The platform's button paints some state changes at once, outside WM_PAINT: paint over.
      return PaintOverOriginal(window, message, wparam, lparam, RepaintNow);
    default:
      break;
  }
  return CallOriginal(window, message, wparam, lparam);
}

}  // namespace vq::skin
