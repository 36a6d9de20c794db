/*
 * Builds the main window and its seven child controls, sends each window message through the
 * static Procedure to the MainWindow kept in GWLP_USERDATA, and handles focus, Tab and Escape
 * itself. CreateWindowAndControls creates the frame and then the controls, and only after that the
 * window operations and the query workers that use them. At WM_DESTROY the operations are marked
 * gone before the last worker is stopped. At WM_NCDESTROY the instance is detached from the
 * handle, and the last live window posts the quit message when the loop runs.
 */
#include "ui/win32/main_window.h"

#include <commctrl.h>

#include <array>
#include <utility>

#include "query/provinces.h"
#include "ui/history_recall.h"
#include "ui/main_window_layout.h"
#include "ui/win32/accessible_name.h"
#include "ui/win32/gbk_wide.h"
#include "ui/win32/information_box.h"
#include "ui/win32/label.h"
#include "ui/win32/message_loop.h"
#include "ui/window_texts.h"

namespace vq {
namespace {

// No sizing border or maximise box: the size is fixed, and CreateWindowAndControls enforces the
// outer size.
constexpr DWORD kWindowStyle =
    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX | WS_CLIPCHILDREN;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
// LVS_SINGLESEL limits each list to one selected row; LVS_NOSORTHEADER keeps the headers from
// acting as buttons.
constexpr DWORD kListStyle =
    kChildStyle | WS_TABSTOP | LVS_REPORT | LVS_SINGLESEL | LVS_NOSORTHEADER;
constexpr DWORD kListExtendedStyle = LVS_EX_FULLROWSELECT | LVS_EX_INFOTIP | LVS_EX_SUBITEMIMAGES;
constexpr wchar_t kIconName[] = L"DEFAULT_ICON";
constexpr wchar_t kTallestPlateCharacter[] = L"\u5434";  // 吴

enum ControlId : int {
  kResultListId = 1001,
  kHistoryListId,
  kPlateLabelId,
  kPlateEditId,
  kProvinceLabelId,
  kProvinceComboId,
  kQueryButtonId,
};

// Used on the window's thread only.
ATOM g_window_class = 0;
// Counts frames between WM_NCCREATE and WM_NCDESTROY; reaching zero ends the message loop.
int g_live_windows = 0;

HFONT GuiFont() {
  return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

void SetFont(HWND control, HFONT font) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
}

HWND CreateChild(HWND parent, const wchar_t* class_name, const Text& caption, DWORD style,
                 DWORD extended_style, const ControlPlacement& at, int height, ControlId id) {
  // For a child window the HMENU argument carries the control id, which WM_COMMAND and WM_NOTIFY
  // report back.
  return CreateWindowExW(extended_style, class_name, WideFromGbk(caption).c_str(), style, at.left,
                         at.top, at.width, height, parent,
                         reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                         GetModuleHandleW(nullptr), nullptr);
}

struct Column {
  Text title;
  int width;
};

// A report list with its columns, colours, extended styles and font.
HWND CreateReportList(HWND parent, const ControlPlacement& at, ControlId id,
                      std::initializer_list<Column> columns) {
  HWND list =
      CreateChild(parent, WC_LISTVIEWW, {}, kListStyle, WS_EX_CLIENTEDGE, at, at.height, id);
  if (list == nullptr) return nullptr;
  // A mask with all bits set makes the extended style exactly kListExtendedStyle, clearing any
  // other extended bits.
  SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, static_cast<WPARAM>(-1), kListExtendedStyle);
  SendMessageW(list, LVM_SETTEXTCOLOR, 0, RGB(0, 0, 0));
  SendMessageW(list, LVM_SETTEXTBKCOLOR, 0, RGB(255, 255, 255));
  SendMessageW(list, LVM_SETBKCOLOR, 0, RGB(255, 255, 255));
  SetFont(list, GuiFont());
  int index = 0;
  for (const Column& column : columns) {
    std::wstring title = WideFromGbk(column.title);
    LVCOLUMNW header{};
    header.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
    header.fmt = LVCFMT_LEFT;
    header.cx = column.width;
    header.pszText = title.data();
    // Columns are inserted in order at 0, 1 and so on; title must stay alive until the send
    // returns, which it does within this iteration.
    header.iSubItem = index;
    SendMessageW(list, LVM_INSERTCOLUMNW, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(&header));
    ++index;
  }
  return list;
}

HWND CreateProvinceCombo(HWND parent) {
  // For a combo box the created height covers the dropped list as well as the selection field.
  HWND combo =
      CreateChild(parent, L"COMBOBOX", {},
                  kChildStyle | WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_AUTOHSCROLL, 0,
                  kProvinceCombo, kProvinceComboCreatedHeight, kProvinceComboId);
  if (combo == nullptr) return nullptr;
  for (int row = 0; row < kProvinceCount; ++row) {
    const std::wstring item = WideFromGbk(ProvinceAbbreviation(row));
    SendMessageW(combo, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  // The first province is selected from the start, so the combo box never begins empty.
  SendMessageW(combo, CB_SETCURSEL, 0, 0);
  SetFont(combo, GuiFont());
  const auto item_height = SendMessageW(combo, CB_GETITEMHEIGHT, 0, 0);
  // The item height is read after the font is set, so the extra pixel is added to the height of
  // that font.
  SendMessageW(combo, CB_SETITEMHEIGHT, 0, item_height + 1);
  return combo;
}

HFONT CreatePlateFont() {
  LOGFONTW font{};
  // A negative height asks for that character height in pixels rather than the cell height.
  font.lfHeight = -kPlateFontHeight;
  font.lfWidth = 0;
  font.lfWeight = FW_NORMAL;
  font.lfCharSet = DEFAULT_CHARSET;
  font.lfOutPrecision = OUT_DEFAULT_PRECIS;
  font.lfClipPrecision = CLIP_DEFAULT_PRECIS;
  font.lfQuality = PROOF_QUALITY;
  font.lfPitchAndFamily = DEFAULT_PITCH;
  return CreateFontIndirectW(&font);  // empty face name: the system picks the face
}

// The plate box is at least as tall as "吴" in its font plus the sunken edge above and below.
void FitPlateEditHeight(HWND edit, HFONT font) {
  SIZE extent{};
  {
    const win32::WindowDc dc(edit);
    const win32::SelectedObject selected(dc.get(), font);
    GetTextExtentPoint32W(dc.get(), kTallestPlateCharacter, 1, &extent);
  }
  // SM_CYEDGE is one edge, and the client edge lies above and below the text: a 20-pixel glyph
  // with 2-pixel edges wants 24.
  const int wanted = extent.cy + 2 * GetSystemMetrics(SM_CYEDGE);
  RECT outer{};
  GetWindowRect(edit, &outer);
  // The box only grows: one already taller keeps its height, and its width and position stay.
  if (outer.bottom - outer.top < wanted) {
    SetWindowPos(edit, nullptr, 0, 0, outer.right - outer.left, wanted,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

LRESULT BlackOnWhite(HDC dc) {
  SetTextColor(dc, RGB(0, 0, 0));
  SetBkColor(dc, RGB(255, 255, 255));
  // A stock brush, so the system keeps it and nothing here deletes it.
  return reinterpret_cast<LRESULT>(GetStockObject(WHITE_BRUSH));
}

}  // namespace

MainWindow::MainWindow(MainWindowSetup setup) : setup_(std::move(setup)) {}

MainWindow::~MainWindow() {
  // Destroying the window here also runs the WM_DESTROY teardown; WM_NCDESTROY clears controls_,
  // so a window already gone is not destroyed twice.
  if (controls_.window != nullptr) DestroyWindow(controls_.window);
}

std::unique_ptr<MainWindow> MainWindow::Create(MainWindowSetup setup) {
  std::unique_ptr<MainWindow> self(new MainWindow(std::move(setup)));
  if (!self->CreateWindowAndControls()) return nullptr;  // a partial window goes with `self`
  // The created event runs only once all controls, operations and workers exist.
  if (self->setup_.on_created) self->setup_.on_created();
  // The created event may have closed the window.
  if (self->controls_.window != nullptr) ShowWindow(self->controls_.window, SW_SHOW);
  return self;
}

bool MainWindow::RegisterWindowClass(HINSTANCE instance) {
  WNDCLASSEXW existing{};
  existing.cbSize = sizeof existing;
  // A class registered earlier by this module is reused; its atom is kept so Owning can recognise
  // windows of this class.
  if (const ATOM atom =
          static_cast<ATOM>(GetClassInfoExW(instance, kMainWindowClassName, &existing))) {
    g_window_class = atom;
    return true;
  }
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof window_class;
  window_class.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
  window_class.lpfnWndProc = Procedure;
  window_class.hInstance = instance;
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.hbrBackground = nullptr;  // the window paints its own background
  window_class.lpszClassName = kMainWindowClassName;
  g_window_class = RegisterClassExW(&window_class);
  return g_window_class != 0;
}

bool MainWindow::CreateWindowAndControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // The list views need the common-control classes registered before they are created.
  INITCOMMONCONTROLSEX common_controls{sizeof common_controls, ICC_LISTVIEW_CLASSES};
  InitCommonControlsEx(&common_controls);
  if (!RegisterWindowClass(instance)) return false;

  const WindowOrigin origin =
      CentredWindowOrigin(GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN));
  // this goes as the creation parameter; Procedure stores it at WM_NCCREATE, before
  // CreateWindowExW returns, so controls_.window is set when CreateControls reads it.
  HWND window = CreateWindowExW(0, kMainWindowClassName, WideFromGbk(WindowTitle()).c_str(),
                                kWindowStyle, origin.left, origin.top, kWindowOuterWidth,
                                kWindowOuterHeight, nullptr, nullptr, instance, this);
  if (window == nullptr) return false;
  RECT outer{};
  GetWindowRect(window, &outer);
  // When the frame came out at another size, the exact outer size is set again and the position
  // kept.
  if (outer.right - outer.left != kWindowOuterWidth ||
      outer.bottom - outer.top != kWindowOuterHeight) {
    SetWindowPos(window, nullptr, 0, 0, kWindowOuterWidth, kWindowOuterHeight,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
  }

  big_icon_.reset(static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, 32, 32, 0)));
  small_icon_.reset(static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, 16, 16, 0)));
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_.get()));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
  SetFont(window, GuiFont());

  if (!CreateControls()) return false;
  // The operations receive the handles and this thread's id, so they are created only after every
  // control exists.
  ops_ = std::make_shared<Win32WindowOps>(controls_, GetCurrentThreadId());
  // Must precede the next line: QueryWorkers keeps its own setup, which needs a non-empty inform.
  if (!setup_.inform) setup_.inform = ShowInformationBox;
  workers_ = std::make_unique<QueryWorkers>(ops_, setup_);
  return true;
}

bool MainWindow::CreateControls() {
  HWND window = controls_.window;
  Win32WindowHandles& c = controls_;
  c.result_list =
      CreateReportList(window, kResultList, kResultListId, {{ResultColumn(), kResultColumnWidth}});
  c.history_list = CreateReportList(window, kHistoryList, kHistoryListId,
                                    {{HistoryRegionColumn(), kHistoryRegionColumnWidth},
                                     {HistoryPlateColumn(), kHistoryPlateColumnWidth}});
  // Each label comes just before the control it names, as assistive technology looks for it.
  c.plate_label = CreateChild(window, kLabelClassName, PlateLabel(), kChildStyle | kLabelStyle, 0,
                              kPlateLabel, kPlateLabel.height, kPlateLabelId);
  c.plate_edit =
      CreateChild(window, L"EDIT", {}, kChildStyle | WS_TABSTOP | ES_AUTOHSCROLL | ES_CENTER,
                  WS_EX_CLIENTEDGE, kPlateEdit, kPlateEdit.height, kPlateEditId);
  c.province_label =
      CreateChild(window, kLabelClassName, ProvinceLabel(), kChildStyle | kLabelStyle, 0,
                  kProvinceLabel, kProvinceLabel.height, kProvinceLabelId);
  c.province_combo = CreateProvinceCombo(window);
  c.query_button =
      CreateChild(window, L"BUTTON", QueryButtonCaption(),
                  kChildStyle | WS_TABSTOP | BS_PUSHBUTTON | BS_CENTER | BS_VCENTER | BS_MULTILINE,
                  0, kQueryButton, kQueryButton.height, kQueryButtonId);
  // Any control that failed makes creation fail; Create then drops the instance, and the
  // destructor destroys the partial window.
  for (HWND control : {c.result_list, c.history_list, c.plate_label, c.plate_edit, c.province_label,
                       c.province_combo, c.query_button}) {
    if (control == nullptr) return false;
  }
  if (!MakeSelfPaintedLabel(c.plate_label) || !MakeSelfPaintedLabel(c.province_label)) {
    return false;
  }
  // The system names the plate box after its label; the combo box and the lists need telling.
  if (!SetAccessibleName(c.province_combo, WideFromGbk(ProvinceLabel())) ||
      !SetAccessibleName(c.history_list, WideFromGbk(HistoryListName())) ||
      !SetAccessibleName(c.result_list, WideFromGbk(ResultListName()))) {
    return false;
  }

  // The font is kept in plate_font_ for the window's life, because WM_SETFONT gives the edit box
  // no ownership of it.
  plate_font_.reset(CreatePlateFont());
  SetFont(c.plate_edit, plate_font_.get());
  FitPlateEditHeight(c.plate_edit, plate_font_.get());
  SetFont(c.query_button, GuiFont());
  ApplyStackingOrder();
  return true;
}

// The first control of the table on top: each goes to the top, the last of the table first.
void MainWindow::ApplyStackingOrder() {
  const Win32WindowHandles& c = controls_;
  const std::array<HWND, 7> table_order = {c.result_list, c.history_list,   c.plate_label,
                                           c.plate_edit,  c.province_label, c.province_combo,
                                           c.query_button};
  // Walking backwards, each call puts its control above all those placed before it, so after the
  // loop result_list is on top and query_button lowest of the seven.
  for (auto it = table_order.rbegin(); it != table_order.rend(); ++it) {
    SetWindowPos(*it, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
}

HWND MainWindow::NextFocusable(HWND from, bool forward) const {
  const Win32WindowHandles& c = controls_;
  // The focus order runs from the query button to the result list and leaves out both labels.
  const std::array<HWND, 5> order = {c.query_button, c.province_combo, c.plate_edit, c.history_list,
                                     c.result_list};
  const int count = static_cast<int>(order.size());
  int current = -1;  // none: start at the beginning (forward) or the end (backward)
  for (int i = 0; i < count; ++i) {
    // A window inside one of the controls counts as that control; the last match wins.
    if (from != nullptr && (order[i] == from || IsChild(order[i], from))) current = i;
  }
  for (int step = 1; step <= count; ++step) {
    // With 5 controls and the current at 4, forward step 1 gives (5 % 5 + 5) % 5 = 0; at 0,
    // backward step 1 gives (-1 % 5 + 5) % 5 = 4, the outer modulo absorbing the negative
    // remainder.
    const int i = current < 0 ? (forward ? step - 1 : count - step)
                              : ((current + (forward ? step : -step)) % count + count) % count;
    // Each control is tried once, the current one last, skipping those hidden or disabled.
    if (IsWindowVisible(order[i]) && IsWindowEnabled(order[i])) return order[i];
  }
  // Null when none of the five can take the focus; MoveFocus then leaves it where it is.
  return nullptr;
}

void MainWindow::MoveFocus(bool forward) {
  if (HWND next = NextFocusable(GetFocus(), forward)) SetFocus(next);
}

void MainWindow::RememberFocus(HWND focus) {
  // Only controls of this window are remembered; a focus elsewhere, or none, keeps the earlier
  // one.
  if (focus != nullptr && IsChild(controls_.window, focus)) remembered_focus_ = focus;
}

void MainWindow::RestoreFocus() {
  HWND target = remembered_focus_;
  // The remembered control may since have been destroyed, hidden or disabled.
  const bool usable = target != nullptr && IsChild(controls_.window, target) &&
                      IsWindowVisible(target) && IsWindowEnabled(target);
  if (!usable) {
    // As at the first activation: the first control of the focus order that can take it.
    remembered_focus_ = nullptr;
    target = NextFocusable(nullptr, true);
  }
  if (target != nullptr) SetFocus(target);
}

bool MainWindow::TakeKey(const MSG& message) {
  HWND window = controls_.window;
  // Only key presses; key releases and other messages are never consumed.
  if (message.message != WM_KEYDOWN || window == nullptr) return false;
  // Keys meant for windows outside this one are left alone.
  if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
  const bool shift = GetKeyState(VK_SHIFT) < 0;
  // Ctrl or Alt with any key is left to the system, so Ctrl+Tab is not taken.
  if (GetKeyState(VK_CONTROL) < 0 || GetKeyState(VK_MENU) < 0) return false;
  switch (message.wParam) {
    case VK_TAB:
      MoveFocus(!shift);
      return true;
    case VK_ESCAPE:
      if (shift) return false;
      // Posted rather than sent, so the close runs after this message; the default handling of
      // WM_CLOSE then destroys the window.
      PostMessageW(window, WM_CLOSE, 0, 0);
      return true;
    default:
      return false;  // Enter included: no default button, no focus move
  }
}

MainWindow* MainWindow::Owning(HWND any) {
  if (any == nullptr || g_window_class == 0) return nullptr;
  HWND root = GetAncestor(any, GA_ROOT);
  // Only windows whose root belongs to this class map to a MainWindow; a root already detached
  // holds 0 and yields null.
  if (root == nullptr || GetClassLongPtrW(root, GCW_ATOM) != g_window_class) return nullptr;
  return reinterpret_cast<MainWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

int MainWindow::LiveCount() {
  return g_live_windows;
}

void MainWindow::TearDown() {
  // The operations stop first, so that nothing a worker sends from now on reaches a control.
  if (ops_) ops_->MarkGone();
  if (workers_) workers_->StopLast();
}

LRESULT CALLBACK MainWindow::Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* self = static_cast<MainWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    self->controls_.window = window;
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
    ++g_live_windows;
  }
  auto* self = reinterpret_cast<MainWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  // Messages before WM_NCCREATE and after WM_NCDESTROY find no instance and get the default
  // handling.
  if (self == nullptr) return DefWindowProcW(window, message, wparam, lparam);
  if (message == WM_NCDESTROY) {
    // Cleared first, so messages arriving later, and Owning, no longer reach the instance.
    SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    // Handles are zeroed, so the destructor and TakeKey treat the window as gone.
    self->controls_ = {};
    self->remembered_focus_ = nullptr;
    // The quit message is posted only while a loop runs, so a window destroyed before the loop
    // starts leaves none queued.
    if (--g_live_windows == 0 && MessageLoopRunning()) PostQuitMessage(0);
    return DefWindowProcW(window, message, wparam, lparam);
  }
  // WM_NCCREATE also falls through here, and HandleMessage's default passes it to DefWindowProcW
  // so creation goes on.
  return self->HandleMessage(message, wparam, lparam);
}

LRESULT MainWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  HWND window = controls_.window;
  switch (message) {
    case WM_ERASEBKGND: {
      RECT area;
      GetClientRect(window, &area);
      FillRect(reinterpret_cast<HDC>(wparam), &area, GetSysColorBrush(COLOR_BTNFACE));
      // The class has no background brush, so the frame is filled here; 1 tells the system it was
      // erased.
      return 1;
    }
    case WM_PAINT: {
      PAINTSTRUCT paint;
      HDC dc = BeginPaint(window, &paint);
      // When the erase did not happen, the painted area is filled here instead.
      if (paint.fErase) FillRect(dc, &paint.rcPaint, GetSysColorBrush(COLOR_BTNFACE));
      EndPaint(window, &paint);
      return 0;
    }
    case WM_GETFONT:
      return reinterpret_cast<LRESULT>(GuiFont());
    case WM_SETFONT:
      return 0;  // always DEFAULT_GUI_FONT
    case WM_CTLCOLOREDIT:
    // Edit boxes and the drop-down list draw black text on white, whatever the system colours.
    case WM_CTLCOLORLISTBOX:
      return BlackOnWhite(reinterpret_cast<HDC>(wparam));
    case WM_COMMAND:
      if (reinterpret_cast<HWND>(lparam) == controls_.query_button &&
          HIWORD(wparam) == BN_CLICKED && workers_) {
        workers_->StartQuery();
      }
      return 0;
    case WM_NOTIFY: {
      const auto* notice = reinterpret_cast<const NMHDR*>(lparam);
      // A click on the history list hands the operations to RecallHistoryRow on the window's
      // thread.
      if (notice->hwndFrom == controls_.history_list && notice->code == NM_CLICK && ops_) {
        RecallHistoryRow(*ops_);
      }
      return 0;
    }
    case WM_ACTIVATE:
      // A non-zero high word means the window is minimised, so a minimising activation stores the
      // focus rather than restoring it.
      if (LOWORD(wparam) == WA_INACTIVE || HIWORD(wparam) != 0) {
        RememberFocus(GetFocus());
      } else {
        RestoreFocus();
      }
      return 0;
    case WM_SETFOCUS:
      // The frame itself took the focus from one of the controls (as on minimising or restoring):
      // that control gets it back, unless the window is minimised, which keeps it meanwhile.
      RememberFocus(reinterpret_cast<HWND>(wparam));
      if (!IsIconic(window)) RestoreFocus();
      return 0;
    case kCarriedCallMessage:
      RunCarriedCall(lparam);
      return 0;
    // MarkGone and StopLast run while the child controls still exist.
    case WM_DESTROY:
      TearDown();
      return 0;
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

}  // namespace vq
