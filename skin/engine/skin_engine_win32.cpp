// The engine on Windows: dresses the windows of the calling thread, those that exist and those
// created later (a thread-local creation hook), by subclassing each one by its kind. Each kind's
// painting lives in a file of its own (skin_<kind>_win32.cpp).
#include <memory>
#include <string>

#include "skin/engine/skin_attach.h"
#include "skin/engine/skin_kinds_win32.h"
#include "skin/engine/skin_paint_win32.h"

namespace vq::skin {

namespace {

// One engine per process, serving the thread that attached it (the user-interface thread).
std::unique_ptr<Attached> g_attached;
HHOOK g_hook = nullptr;

Kind KindOf(HWND window) {
  const std::wstring name = ClassOf(window);
  const auto style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_STYLE));
  const auto ex_style = static_cast<DWORD>(GetWindowLongPtrW(window, GWL_EXSTYLE));
  // Menus, tips, drop lists and input-method windows keep the platform's look.
  for (const wchar_t* skipped :
       {L"#32768", L"tooltips_class32", L"ComboLBox", L"IME", L"MSCTFIME UI", L"SysShadow"}) {
    if (SameClass(name, skipped)) return Kind::kNone;
  }
  if ((style & WS_CHILD) == 0) return Kind::kFrame;
  if (SameClass(name, L"Button")) {
    const DWORD type = style & BS_TYPEMASK;
    return (type == BS_PUSHBUTTON || type == BS_DEFPUSHBUTTON) ? Kind::kButton : Kind::kNone;
  }
  if (SameClass(name, L"Edit") || SameClass(name, WC_LISTVIEWW)) {
    return (ex_style & WS_EX_CLIENTEDGE) != 0 ? Kind::kField : Kind::kNone;
  }
  if (SameClass(name, L"ComboBox")) return Kind::kCombo;
  if (SameClass(name, WC_HEADERW)) return Kind::kHeader;
  if (SameClass(name, L"Static")) {
    const DWORD type = style & SS_TYPEMASK;
    const bool text = type == SS_LEFT || type == SS_CENTER || type == SS_RIGHT ||
                      type == SS_SIMPLE || type == SS_LEFTNOWORDWRAP;
    return text ? Kind::kLabel : Kind::kNone;
  }
  // A control of the program's own that takes no focus and has no edge: a painted label.
  // (Child dialogs, common controls and windows with children of their own are no labels.)
  bool common = name.rfind(L"#", 0) == 0 || name.rfind(L"Sys", 0) == 0 ||
                name.rfind(L"msctls_", 0) == 0 || name.rfind(L"Rich", 0) == 0 ||
                GetWindow(window, GW_CHILD) != nullptr;
  for (const wchar_t* control : {L"ListBox", L"ScrollBar", L"ToolbarWindow32", L"ReBarWindow32",
                                 L"ComboBoxEx32", L"MDIClient"}) {
    common = common || SameClass(name, control);
  }
  if (!common && (style & WS_TABSTOP) == 0 && (ex_style & WS_EX_CLIENTEDGE) == 0) {
    return Kind::kLabel;
  }
  return Kind::kNone;
}

LRESULT CALLBACK SkinnedProcedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCDESTROY || g_attached == nullptr) {
    const LRESULT result = CallOriginal(window, message, wparam, lparam);
    if (message == WM_NCDESTROY) {
      RemovePropW(window, kProcProperty);
      RemovePropW(window, kKindProperty);
      RemovePropW(window, kHotProperty);
    }
    return result;
  }
  switch (static_cast<Kind>(reinterpret_cast<UINT_PTR>(GetPropW(window, kKindProperty)))) {
    case Kind::kFrame:
      return FrameMessage(window, message, wparam, lparam);
    case Kind::kButton:
      return ButtonMessage(window, message, wparam, lparam);
    case Kind::kLabel:
      return LabelMessage(window, message, wparam, lparam);
    case Kind::kField:
      return FieldMessage(window, message, wparam, lparam);
    case Kind::kCombo:
      return ComboMessage(window, message, wparam, lparam);
    case Kind::kHeader:
      return HeaderMessage(window, message, wparam, lparam);
    case Kind::kNone:
      break;
  }
  return CallOriginal(window, message, wparam, lparam);
}

void Dress(HWND window, bool created) {
  if (GetPropW(window, kProcProperty) != nullptr) return;  // dressed already
  const Kind kind = KindOf(window);
  if (kind == Kind::kNone) return;
  SetPropW(window, kKindProperty, reinterpret_cast<HANDLE>(static_cast<UINT_PTR>(kind)));
  const LONG_PTR original =
      SetWindowLongPtrW(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SkinnedProcedure));
  SetPropW(window, kProcProperty, reinterpret_cast<HANDLE>(original));
  if (created && SameClass(ClassOf(window), WC_LISTVIEWW)) DressListView(window);
}

BOOL CALLBACK DressChild(HWND child, LPARAM) {
  Dress(child, true);
  return TRUE;
}

BOOL CALLBACK DressThreadWindow(HWND window, LPARAM) {
  Dress(window, true);
  EnumChildWindows(window, DressChild, 0);
  RedrawWindow(window, nullptr, nullptr,
               RDW_INVALIDATE | RDW_ERASE | RDW_FRAME | RDW_ALLCHILDREN | RDW_UPDATENOW);
  return TRUE;
}

LRESULT CALLBACK CreationHook(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HCBT_CREATEWND && g_attached != nullptr) Dress(reinterpret_cast<HWND>(wparam), false);
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

void Attach(const Skin& skin) {
  auto attached = std::make_unique<Attached>();
  attached->skin = skin;
  attached->field_brush.reset(CreateSolidBrush(ToColorRef(skin.field)));
  const Colour middle =
      Blend(Colour{skin.window.top.red, skin.window.top.green, skin.window.top.blue, 128},
            skin.window.bottom);
  attached->window_brush.reset(CreateSolidBrush(ToColorRef(middle)));
  attached->thread = GetCurrentThreadId();
  g_attached = std::move(attached);
  if (g_hook == nullptr) {
    g_hook = SetWindowsHookExW(WH_CBT, CreationHook, nullptr, GetCurrentThreadId());
  }
  EnumThreadWindows(GetCurrentThreadId(), DressThreadWindow, 0);
}

}  // namespace

const Attached& Current() {
  return *g_attached;
}

bool AttachToProgram(const Skin& skin) {
  // The engine serves one user-interface thread: the first one that attaches.
  if (g_attached != nullptr && g_attached->thread != GetCurrentThreadId()) return false;
  Attach(skin);
  return true;
}

}  // namespace vq::skin
