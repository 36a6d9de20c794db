// Top-level windows: the skinned background and caption, and the colours their controls ask for
// (list views ask their parent how to draw each row).
#include "skin/engine/skin_kinds_win32.h"

#include "skin/engine/skin_paint_win32.h"

namespace vq::skin {

namespace {

// Rows of a list view in alternating colours, the selection in the skin's colours.
LRESULT ListCustomDraw(NMLVCUSTOMDRAW* draw) {
  // Only the item stage changes anything. The prepaint stage only asks for item notifications, and
  // every other stage is left to the list view.
  const Skin& skin = Current().skin;
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      // Without this answer the list view would not send CDDS_ITEMPREPAINT for each row.
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT: {
      HWND list = draw->nmcd.hdr.hwndFrom;
      // dwItemSpec is the row index. It picks the alternate colour: rows 0, 2, 4 take skin.list
      // and rows 1, 3 take list_alternate.
      const auto row = static_cast<int>(draw->nmcd.dwItemSpec);
      // Selection colours apply only while the list has focus. A selected row in an unfocused list
      // is drawn like any other row.
      const bool selected =
          (SendMessageW(list, LVM_GETITEMSTATE, static_cast<WPARAM>(row), LVIS_SELECTED) &
           LVIS_SELECTED) != 0 &&
          GetFocus() == list;
      if (selected) {
        // Clearing these states stops the list view from drawing its own highlight over the
        // colours set here.
        draw->nmcd.uItemState &= ~static_cast<UINT>(CDIS_SELECTED | CDIS_FOCUS);
        draw->clrText = ToColorRef(skin.selection_text);
        draw->clrTextBk = ToColorRef(skin.selection);
      } else {
        draw->clrText = ToColorRef(skin.list_text);
        draw->clrTextBk = ToColorRef(row % 2 == 0 ? skin.list : skin.list_alternate);
      }
      // CDRF_NEWFONT makes the list view use the changed clrText and clrTextBk.
      return CDRF_NEWFONT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

void PaintFrameCaption(HWND window) {
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  // The caption is skinned only when both bits of WS_CAPTION are set. Other windows keep what the
  // original procedure drew.
  if ((style & WS_CAPTION) != WS_CAPTION) return;
  const win32::WindowDc window_dc(window, win32::WindowDc::Area::kWhole);
  HDC dc = window_dc.get();
  if (dc == nullptr) return;
  const RECT frame = WholeWindowArea(window);
  const bool sizing = (style & WS_THICKFRAME) != 0;
  // The border thickness depends on WS_THICKFRAME, and the caption is drawn one pixel shorter than
  // SM_CYCAPTION.
  const int border = GetSystemMetrics(sizing ? SM_CYSIZEFRAME : SM_CYFIXEDFRAME);
  auto icon = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
  PaintCaption(dc, Current().skin, frame, border, GetSystemMetrics(SM_CYCAPTION) - 1, icon,
               TextOf(window), GetActiveWindow() == window, (style & WS_MINIMIZEBOX) != 0);
}

}  // namespace

LRESULT FrameMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case WM_ERASEBKGND: {
      RECT client{};
      GetClientRect(window, &client);
      // wparam is the DC to erase. The gradient spans the client height from origin (0,0), so the
      // client's top row gets the gradient's top colour.
      PaintWindowBackground(reinterpret_cast<HDC>(wparam), Current().skin,
                            SIZE{client.right, client.bottom}, POINT{0, 0}, client);
      // A nonzero result tells the system the background is erased.
      return 1;
    }
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN: {
      LRESULT result = 0;
      // Messages that ColourMessage does not answer fall through to the original procedure.
      if (ColourMessage(message, wparam, lparam, &result)) return result;
      break;
    }
    case WM_NOTIFY: {
      auto* header = reinterpret_cast<NMHDR*>(lparam);
      // Custom draw from any child other than a list view goes to the original procedure.
      if (header->code == static_cast<UINT>(NM_CUSTOMDRAW) &&
          SameClass(ClassOf(header->hwndFrom), WC_LISTVIEWW)) {
        return ListCustomDraw(reinterpret_cast<NMLVCUSTOMDRAW*>(lparam));
      }
      break;
    }
    case WM_NCPAINT:
    case WM_NCACTIVATE:
    case WM_SETTEXT:
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONUP:
    case WM_NCMOUSEMOVE:
      // Each of these can make the system redraw the caption outside WM_PAINT (activation, a new
      // title, caption button presses), so the skinned caption is drawn again after the original.
      return PaintOverOriginal(window, message, wparam, lparam, PaintFrameCaption);
    default:
      break;
  }
  return CallOriginal(window, message, wparam, lparam);
}

}  // namespace vq::skin
