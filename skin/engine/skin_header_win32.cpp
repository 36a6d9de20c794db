// The column headers of list views: painted whole.
#include "skin/engine/skin_kinds_win32.h"

#include <algorithm>

#include "skin/engine/skin_paint_win32.h"

namespace vq::skin {

LRESULT HeaderMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      // WM_PAINT covers the whole client area, so erasing first would only show through as
      // flicker.
      return 1;
    case WM_PAINT:
      PaintBuffered(window, [&](HDC dc, const RECT& client) {
        const Skin& skin = Current().skin;
        const int count = static_cast<int>(SendMessageW(window, HDM_GETITEMCOUNT, 0, 0));
        // right tracks the furthest edge of any section. It starts at client.left, so a header
        // with no columns is all filler.
        LONG right = client.left;
        for (int index = 0; index < count; ++index) {
          RECT section{};
          SendMessageW(window, HDM_GETITEMRECT, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&section));
          // The header copies at most cchTextMax characters, so longer captions are cut at 255
          // plus the terminator.
          wchar_t caption[256] = {};
          HDITEMW item{};
          item.mask = HDI_TEXT;
          item.pszText = caption;
          item.cchTextMax = 256;
          SendMessageW(window, HDM_GETITEMW, static_cast<WPARAM>(index),
                       reinterpret_cast<LPARAM>(&item));
          // Every real column gets the dividing line at its right edge.
          PaintHeaderSection(dc, skin, section, caption, FontOf(window), true);
          right = std::max(right, section.right);
        }
        // The space past the last column is painted as an empty section without a divider, so no
        // old pixels remain there.
        if (right < client.right) {
          const RECT rest{right, client.top, client.right, client.bottom};
          PaintHeaderSection(dc, skin, rest, L"", FontOf(window), false);
        }
      });
      return 0;
    default:
      break;
  }
  return CallOriginal(window, message, wparam, lparam);
}

}  // namespace vq::skin
