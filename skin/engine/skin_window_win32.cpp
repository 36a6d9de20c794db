// What every kind of dressed control needs: the names and texts of windows, the call through to
// the original procedure, the parent's background and the colour answers.
#include "skin/engine/skin_kinds_win32.h"

#include "skin/engine/skin_paint_win32.h"

namespace vq::skin {

std::wstring ClassOf(HWND window) {
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  return name;
}

std::wstring TextOf(HWND window) {
  const int length = GetWindowTextLengthW(window);
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  text.resize(static_cast<std::size_t>(GetWindowTextW(window, text.data(), length + 1)));
  return text;
}

HFONT FontOf(HWND window) {
  auto font = reinterpret_cast<HFONT>(SendMessageW(window, WM_GETFONT, 0, 0));
  return font != nullptr ? font : static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

bool SameClass(const std::wstring& a, const wchar_t* b) {
  return lstrcmpiW(a.c_str(), b) == 0;
}

RECT WholeWindowArea(HWND window) {
  RECT area{};
  GetWindowRect(window, &area);
  OffsetRect(&area, -area.left, -area.top);
  return area;
}

LRESULT CallOriginal(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  auto original = reinterpret_cast<WNDPROC>(GetPropW(window, kProcProperty));
  return original != nullptr ? CallWindowProcW(original, window, message, wparam, lparam)
                             : DefWindowProcW(window, message, wparam, lparam);
}

namespace {

// Where `child`'s client area lies in its parent's, and how large the parent's client area is.
void ParentGeometry(HWND child, SIZE* whole, POINT* origin) {
  HWND parent = GetParent(child);
  RECT client{};
  GetClientRect(parent != nullptr ? parent : child, &client);
  *whole = SIZE{client.right, client.bottom};
  POINT corner{0, 0};
  if (parent != nullptr) MapWindowPoints(child, parent, &corner, 1);
  *origin = POINT{-corner.x, -corner.y};
}

}  // namespace

void PaintParentBackground(HWND child, HDC dc, const RECT& area) {
  SIZE whole{};
  POINT origin{};
  ParentGeometry(child, &whole, &origin);
  PaintWindowBackground(dc, Current().skin, whole, origin, area);
}

void RepaintNow(HWND window) {
  RedrawWindow(window, nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW | RDW_FRAME);
}

// Answers the colour question a control asks its parent; false when it is not one of ours.
bool ColourMessage(UINT message, WPARAM wparam, LPARAM lparam, LRESULT* result) {
  const Skin& skin = Current().skin;
  auto dc = reinterpret_cast<HDC>(wparam);
  auto control = reinterpret_cast<HWND>(lparam);
  switch (message) {
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
      SetTextColor(dc, ToColorRef(skin.field_text));
      SetBkColor(dc, ToColorRef(skin.field));
      *result = reinterpret_cast<LRESULT>(Current().field_brush.get());
      return true;
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      if (SameClass(ClassOf(control), L"Edit")) {  // read-only and disabled edit boxes
        SetTextColor(dc, ToColorRef(skin.field_text));
        SetBkColor(dc, ToColorRef(skin.field));
        *result = reinterpret_cast<LRESULT>(Current().field_brush.get());
        return true;
      }
      SetTextColor(dc, ToColorRef(skin.window_text));
      SetBkMode(dc, TRANSPARENT);
      *result = reinterpret_cast<LRESULT>(Current().window_brush.get());
      return true;
    default:
      return false;
  }
}

// List views take their colours by message; set them whenever the list is dressed.
void DressListView(HWND list) {
  const COLORREF back = ToColorRef(Current().skin.list);
  SendMessageW(list, LVM_SETBKCOLOR, 0, static_cast<LPARAM>(back));
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, static_cast<LPARAM>(back));
  SendMessageW(list, LVM_SETTEXTCOLOR, 0,
               static_cast<LPARAM>(ToColorRef(Current().skin.list_text)));
}

}  // namespace vq::skin
