// Labels: their text painted over what the parent shows under them.
#include "skin/engine/skin_kinds_win32.h"

#include "skin/engine/skin_paint_win32.h"

namespace vq::skin {

LRESULT LabelMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND:
      // WM_PAINT paints the parent's picture itself, so erasing is skipped to avoid flicker.
      return 1;
    case WM_PAINT:
      PaintBuffered(window, [&](HDC dc, const RECT& client) {
        // Painting what the parent shows beneath the label first makes it look transparent over
        // the gradient and pattern.
        PaintParentBackground(window, dc, client);
        const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
        // DT_NOPREFIX draws ampersands as they are instead of as mnemonic underlines.
        UINT format = DT_NOPREFIX;
        if (!SameClass(ClassOf(window), L"Static")) {
          format |= DT_SINGLELINE | DT_VCENTER | DT_LEFT;  // a label of the program's own
        } else {
          // SS_TYPEMASK keeps only the type bits. SS_CENTER and SS_RIGHT pick the alignment, and
          // every other type aligns left.
          const DWORD type = style & SS_TYPEMASK;
          format |= type == SS_CENTER ? DT_CENTER : type == SS_RIGHT ? DT_RIGHT : DT_LEFT;
          // Simple and no-wrap labels stay on one line. Other types wrap at word breaks within the
          // client width.
          if (type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP) {
            format |= DT_SINGLELINE;
          } else {
            format |= DT_WORDBREAK;
          }
          // As the system draws it: one line, centred between top and bottom.
          if ((style & SS_CENTERIMAGE) != 0) {
            // Word breaking is dropped because DT_VCENTER only takes effect together with
            // DT_SINGLELINE.
            format = (format & ~UINT{DT_WORDBREAK}) | DT_SINGLELINE | DT_VCENTER;
          }
        }
        const std::wstring text = TextOf(window);
        const win32::SelectedObject font(dc, FontOf(window));
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, ToColorRef(Current().skin.window_text));
        RECT area = client;
        DrawTextW(dc, text.c_str(), static_cast<int>(text.size()), &area, format);
      });
      return 0;
    case WM_SETTEXT:
      return PaintOverOriginal(window, message, wparam, lparam,
                               [](HWND label) { InvalidateRect(label, nullptr, FALSE); });
    default:
      break;
  }
  return CallOriginal(window, message, wparam, lparam);
}

}  // namespace vq::skin
