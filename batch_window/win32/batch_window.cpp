/*
 * Builds and runs the batch window: a top-level window whose class sends unhandled messages to
 * DefDlgProcW so the system's dialog keys work. It holds action buttons, a filter box, three
 * pacing boxes, the list view, a progress bar, a status line and a summary box, all placed by
 * LayOutBatchWindow from the current DPI's measure. BatchWindow is also the BatchSession's view:
 * Create builds the window first, then the session, which calls back through the methods at the
 * end of the file. File dialogs and the close question are deferred through posted messages. The
 * object's pointer lives in GWLP_USERDATA from WM_NCCREATE to WM_NCDESTROY, and g_live_windows
 * decides when the thread's loop quits.
 */
#include "batch_window/win32/batch_window.h"

#include <commdlg.h>

#include <algorithm>
#include <string>
#include <utility>

#include "batch_window/win32/batch_message_loop.h"
#include "batch_window/win32/box_aside.h"
#include "batch_window/win32/edit_lines.h"
#include "batch_window/win32/message_font.h"
#include "batch_window/win32/pacing_input.h"
#include "batch_window/win32/problems_box.h"
#include "batch_window/win32/schedule_box.h"
#include "list_engine/wide_text_win32.h"
#include "ui/win32/accessible_name.h"
#include "ui/win32/gbk_wide.h"

namespace vq::batch {
namespace {

// WS_CLIPCHILDREN keeps the parent's painting off the area of its children.
constexpr DWORD kWindowStyle = WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN;
constexpr DWORD kChildStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS;
constexpr wchar_t kIconName[] = L"DEFAULT_ICON";
// A one-second timer; each tick calls the session's Tick.
constexpr UINT_PTR kTickTimer = 1;
constexpr UINT kTickMs = 1000;
// A drop-down list's window height includes its dropped list, so LayOut adds this, scaled, to the
// closed height the layout gives.
constexpr int kComboListHeight = 150;  // below the closed box, at 96 DPI
// The longest extended-length path in wide characters, so the dialog can hand back any path.
constexpr int kLongestPath = 32768;
// Sent with the new DPI in HIWORD(wParam) and a suggested window rectangle in lParam.
constexpr UINT kDpiChangedMessage = 0x02E0;  // WM_DPICHANGED

// The file dialogs open from the window procedure, after the call that asked for them has
// returned: their own message loop never runs inside a call of the session.
constexpr UINT kChooseListMessage = WM_APP + 21;
// Each is handled in HandleMessage by the matching Choose method.
constexpr UINT kChooseSaveMessage = WM_APP + 22;
constexpr UINT kChooseExportMessage = WM_APP + 23;

// Control identifiers; none is IDOK or IDCANCEL, which the dialog keys send.
enum ControlId : int {
  // Buttons take kFirstButtonId + i for action i; HandleMessage gets the action back by
  // subtraction, so the ids after them must stay above that range.
  kFirstButtonId = 200,
  kFilterLabelId = 220,
  kFilterId,
  kPauseLabelId,
  kPauseId,
  kRateWaitLabelId,
  kRateWaitId,
  kRetriesLabelId,
  kRetriesId,
  kTableId,
  kProgressId,
  kStatusId,
  kSummaryId,
};

// The window's thread only.
ATOM g_window_class = 0;
// Counts windows between WM_NCCREATE and WM_NCDESTROY; reaching zero ends the message loop.
int g_live_windows = 0;

std::wstring Wide(const Text& text) {
  return WideFromGbk(text);
}

std::wstring WindowText(HWND window) {
  // One more character for the terminator; the resize then keeps only the characters copied, with
  // no trailing zero.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

// A file dialog's filter from `types`, "名单 (*.txt *.csv)": that text, then its patterns
// separated by ";", each ended by a zero, the whole by another.
std::wstring FileFilter(const Text& types) {
  const std::wstring shown = Wide(types);
  // The last parentheses count: "Lists (*.txt *.csv)" gives patterns "*.txt;*.csv"; a text without
  // a non-empty parenthesised part gives "*.*".
  const std::size_t open = shown.rfind(L'(');
  const std::size_t close = shown.rfind(L')');
  std::wstring patterns = L"*.*";
  if (open != std::wstring::npos && close != std::wstring::npos && close > open + 1) {
    patterns = shown.substr(open + 1, close - open - 1);
    std::replace(patterns.begin(), patterns.end(), L' ', L';');
  }
  // The zeros are embedded in the wide string; c_str adds the final one that ends the whole list.
  std::wstring filter = shown;
  filter += L'\0';
  filter += patterns;
  filter += L'\0';
  return filter;
}

// What a file dialog asks for.
struct FileQuestion {
  Text title;
  Text types;                             // as ListFileTypes() gives them
  const wchar_t* save_as_type = nullptr;  // a save dialog adding this extension; else an open one
  std::string suggested_utf8;             // the path it starts with, if any
};

// A file dialog's answer: the chosen path in UTF-8, or empty when cancelled.
std::string ChooseFile(HWND owner, const FileQuestion& question) {
  // The buffer starts with the suggested path, which the dialog shows first, and is padded with
  // zeros to kLongestPath.
  std::wstring path = list::WideFromUtf8(question.suggested_utf8);
  path.resize(kLongestPath, L'\0');
  const bool save = question.save_as_type != nullptr;
  const std::wstring filter = FileFilter(question.types);
  const std::wstring dialog_title = Wide(question.title);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof dialog;
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = filter.c_str();
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = path.data();
  dialog.nMaxFile = static_cast<DWORD>(path.size());
  dialog.lpstrTitle = dialog_title.c_str();
  // OFN_NOCHANGEDIR leaves the process's current directory as it was after the dialog closes.
  dialog.Flags = OFN_EXPLORER | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (save) {
    dialog.Flags |= OFN_OVERWRITEPROMPT;
    // The dialog adds this extension when the typed name has none.
    dialog.lpstrDefExt = question.save_as_type;
  } else {
    dialog.Flags |= OFN_FILEMUSTEXIST;
  }
  const BOOL chosen = save ? GetSaveFileNameW(&dialog) : GetOpenFileNameW(&dialog);
  // Cancel and failure both return FALSE and both give an empty path.
  if (chosen == FALSE) return {};
  // Cut at the dialog's terminator, dropping the zero padding.
  path.resize(std::wcslen(path.c_str()));
  return list::Utf8FromWide(path);
}

void SetFont(HWND control, HFONT font) {
  SendMessageW(control, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
}

struct OwnedBoxSearch {
  HWND owner;
  HWND box;
};

// Returning FALSE stops EnumThreadWindows at the first problems box this window owns.
BOOL CALLBACK FindOwnedProblemsBox(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<OwnedBoxSearch*>(parameter);
  if (!IsProblemsBox(window) || GetWindow(window, GW_OWNER) != search->owner) return TRUE;
  search->box = window;
  return FALSE;
}

// Applied to every child when the DPI changes.
BOOL CALLBACK SetFontOfChild(HWND control, LPARAM font) {
  SetFont(control, reinterpret_cast<HFONT>(font));
  return TRUE;
}

bool IsEditBox(HWND control) {
  wchar_t name[8] = {};
  // A longer class name is cut to seven characters, which still never equals "Edit"; the
  // comparison ignores case.
  GetClassNameW(control, name, 8);
  return lstrcmpiW(name, L"Edit") == 0;
}

}  // namespace

std::unique_ptr<BatchWindow> BatchWindow::Create(BatchWindowSetup setup) {
  std::unique_ptr<BatchWindow> self(new BatchWindow());
  // COM for the task bar and the shell: soft, a window without it works all the same.
  const HRESULT com = CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED | COINIT_DISABLE_OLE1DDE);
  self->com_started_ = SUCCEEDED(com);
  if (!self->CreateWindowAndControls()) return nullptr;  // a partial window goes with `self`

  // The post target is bound to the window before the session exists, so calls the session posts
  // from the start have a window to reach.
  self->post_ = std::make_shared<Win32WindowPost>();
  self->post_->SetWindow(self->controls_.window);
  // The session is made after the controls, so ShowAll below fills controls that exist.
  self->session_ = std::make_unique<BatchSession>(static_cast<BatchView&>(*self), self->post_,
                                                  std::move(setup.service));
  self->session_->ShowAll();
  ShowWindow(self->controls_.window, SW_SHOW);
  SetTimer(self->controls_.window, kTickTimer, kTickMs, nullptr);
  // The list opens only after the window is shown and its timer set.
  if (!setup.list_path.empty()) self->session_->OpenList(setup.list_path);
  return self;
}

BatchWindow::~BatchWindow() {
  // Destroying runs WM_DESTROY's TearDown and WM_NCDESTROY's clearing before the session is
  // released.
  if (controls_.window != nullptr) DestroyWindow(controls_.window);
  session_.reset();  // stops a run still going, before COM ends
  task_bar_.Release();
  if (com_started_) CoUninitialize();
}

// Registers the class once per process, measures the first size, centres the window, then makes
// its icons and controls and lays them out.
bool BatchWindow::CreateWindowAndControls() {
  HINSTANCE instance = GetModuleHandleW(nullptr);
  INITCOMMONCONTROLSEX common_controls{
      sizeof common_controls,
      ICC_LISTVIEW_CLASSES | ICC_PROGRESS_CLASS | ICC_DATE_CLASSES | ICC_UPDOWN_CLASS};
  InitCommonControlsEx(&common_controls);
  if (g_window_class == 0) {
    WNDCLASSEXW window_class{};
    window_class.cbSize = sizeof window_class;
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = Procedure;
    // The system's dialog handling (Tab, Shift+Tab, Enter on a button, the focus kept across
    // activation) through DefDlgProc, which needs the dialog's extra bytes.
    window_class.cbWndExtra = DLGWINDOWEXTRA;
    window_class.hInstance = instance;
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.hbrBackground = GetSysColorBrush(COLOR_BTNFACE);
    window_class.hIcon = LoadIconW(instance, kIconName);
    window_class.lpszClassName = kBatchWindowClassName;
    g_window_class = RegisterClassExW(&window_class);
    if (g_window_class == 0) return false;
  }

  // No window exists yet, so the first size is measured at WindowDpi(nullptr) and corrected below
  // if the window's own DPI differs.
  UseDpi(WindowDpi(nullptr));
  const ClientSize first = FirstClientSize(*measure_);
  RECT outer{0, 0, first.width, first.height};
  AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
  const int width = outer.right - outer.left;
  const int height = outer.bottom - outer.top;
  // Centred on the primary screen, clamped at zero so a window wider or taller than the screen
  // starts at its top or left edge.
  const int left = std::max(0, (GetSystemMetrics(SM_CXSCREEN) - width) / 2);
  const int top = std::max(0, (GetSystemMetrics(SM_CYSCREEN) - height) / 2);
  HWND window =
      CreateWindowExW(0, kBatchWindowClassName, Wide(BatchWindowTitle()).c_str(), kWindowStyle,
                      left, top, width, height, nullptr, nullptr, instance, this);
  if (window == nullptr) return false;
  // The system may show the window at another DPI than its own.
  if (const int dpi = WindowDpi(window); dpi != dpi_) UseDpi(dpi);

  // Loaded without LR_SHARED; big_icon_ and small_icon_ keep them for as long as the window shows
  // them.
  big_icon_.reset(
      static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, GetSystemMetrics(SM_CXICON),
                                    GetSystemMetrics(SM_CYICON), 0)));
  small_icon_.reset(
      static_cast<HICON>(LoadImageW(instance, kIconName, IMAGE_ICON, GetSystemMetrics(SM_CXSMICON),
                                    GetSystemMetrics(SM_CYSMICON), 0)));
  SendMessageW(window, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(big_icon_.get()));
  SendMessageW(window, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(small_icon_.get()));
  // The controls exist before files are accepted and before the first layout places them.
  if (!CreateControls()) return false;
  DragAcceptFiles(window, TRUE);
  LayOut();
  return true;
}

void BatchWindow::UseDpi(int dpi) {
  // The font and the measure are rebuilt together, since the measure is taken with the font.
  dpi_ = dpi;
  font_ = MessageFont(dpi_);
  measure_ = MeasureIn(font_.get(), dpi_);
}

bool BatchWindow::CreateControls() {
  HWND window = controls_.window;
  HINSTANCE instance = GetModuleHandleW(nullptr);
  // Created in the order Tab visits them; each label just before the box it names, as
  // assistive technology looks for it.
  const auto child = [&](const wchar_t* class_name, const std::wstring& text, DWORD style,
                         DWORD extended_style, int id) {
    // Each control is made with zero size for LayOut to place, and takes the window's font at
    // once.
    HWND control = CreateWindowExW(
        extended_style, class_name, text.c_str(), kChildStyle | style, 0, 0, 0, 0, window,
        reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), instance, nullptr);
    if (control != nullptr) SetFont(control, font_.get());
    return control;
  };
  const auto label = [&](const Text& text, int id) {
    // No wrapping, "&" shown as itself, and text centred vertically beside its box.
    return child(L"Static", Wide(text), SS_LEFTNOWORDWRAP | SS_NOPREFIX | SS_CENTERIMAGE, 0, id);
  };
  const auto number_box = [&](double value, int id) {
    // A pacing box starts with its default value's text and allows at most 12 characters.
    HWND box = child(L"Edit", list::WideFromUtf8(SecondsText(value)),
                     WS_TABSTOP | ES_AUTOHSCROLL | ES_RIGHT, WS_EX_CLIENTEDGE, id);
    if (box != nullptr) SendMessageW(box, EM_LIMITTEXT, 12, 0);
    return box;
  };

  BatchControls& c = controls_;
  // Button i carries action i, which HandleMessage and ShowControls rely on.
  for (int i = 0; i < kActionCount; ++i) {
    c.buttons[static_cast<std::size_t>(i)] =
        child(L"Button", Wide(ActionText(static_cast<Action>(i))), WS_TABSTOP | BS_PUSHBUTTON, 0,
              kFirstButtonId + i);
  }
  c.filter_label = label(FilterLabel(), kFilterLabelId);
  c.filter = child(L"ComboBox", {}, WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST, 0, kFilterId);
  c.pause_label = label(PauseLabel(), kPauseLabelId);
  c.pause = number_box(kDefaultPauseSeconds, kPauseId);
  c.rate_wait_label = label(RateWaitLabel(), kRateWaitLabelId);
  c.rate_wait = number_box(kDefaultRateWaitSeconds, kRateWaitId);
  c.retries_label = label(RetriesLabel(), kRetriesLabelId);
  c.retries = number_box(kDefaultRetries, kRetriesId);
  // Only the column widths of this zero-size layout are used; the table is placed by LayOut.
  c.table = list_view_.Create(window, kTableId, font_.get(),
                              LayOutBatchWindow(*measure_, {0, 0}).column_widths);
  c.progress = child(PROGRESS_CLASSW, {}, PBS_SMOOTH, 0, kProgressId);
  c.status = child(L"Static", {}, SS_LEFTNOWORDWRAP | SS_NOPREFIX, 0, kStatusId);
  c.summary =
      child(L"Edit", {}, WS_TABSTOP | WS_VSCROLL | ES_MULTILINE | ES_READONLY | ES_AUTOVSCROLL,
            WS_EX_CLIENTEDGE, kSummaryId);
  // Any control not made fails the whole window; what was made goes with the window when it is
  // destroyed.
  for (HWND control : c.buttons) {
    if (control == nullptr) return false;
  }
  for (HWND control :
       {c.filter_label, c.filter, c.pause_label, c.pause, c.rate_wait_label, c.rate_wait,
        c.retries_label, c.retries, c.table, c.progress, c.status, c.summary}) {
    if (control == nullptr) return false;
  }

  // Items go in Filter order and the list is unsorted, so a selection's index is its Filter value.
  for (int i = 0; i < kFilterCount; ++i) {
    const std::wstring item = Wide(FilterText(static_cast<Filter>(i)));
    SendMessageW(c.filter, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
  }
  // The first filter is chosen at start.
  SendMessageW(c.filter, CB_SETCURSEL, 0, 0);

  // The system names the buttons by their text and the boxes by the label before each; the
  // rest need telling (the table names itself).
  return SetAccessibleName(c.filter, Wide(FilterLabel())) &&
         SetAccessibleName(c.progress, Wide(ProgressName())) &&
         SetAccessibleName(c.status, Wide(StatusLineName())) &&
         SetAccessibleName(c.summary, Wide(SummaryName()));
}

void BatchWindow::LayOut() {
  // WM_SIZE can arrive before the controls or the measure exist.
  if (controls_.window == nullptr || !measure_) return;
  RECT client{};
  GetClientRect(controls_.window, &client);
  const BatchLayout l = LayOutBatchWindow(*measure_, {client.right, client.bottom});
  const BatchControls& c = controls_;
  // All controls move in one batch; if a deferral fails, moves becomes null, the remaining moves
  // are skipped and the batch is not ended.
  HDWP moves = BeginDeferWindowPos(32);
  const auto move = [&](HWND control, const Box& box, int extra_height = 0) {
    if (moves != nullptr) {
      moves = DeferWindowPos(moves, control, nullptr, box.left, box.top, box.width,
                             box.height + extra_height, SWP_NOZORDER | SWP_NOACTIVATE);
    }
  };
  for (std::size_t i = 0; i < c.buttons.size(); ++i) move(c.buttons[i], l.buttons[i]);
  move(c.filter_label, l.filter_label);
  // The drop-down gets its closed height plus its list's height.
  move(c.filter, l.filter, Scaled(kComboListHeight, dpi_));
  move(c.pause_label, l.pause_label);
  move(c.pause, l.pause);
  move(c.rate_wait_label, l.rate_wait_label);
  move(c.rate_wait, l.rate_wait);
  move(c.retries_label, l.retries_label);
  move(c.retries, l.retries);
  move(c.table, l.table);
  move(c.progress, l.progress);
  move(c.status, l.status);
  move(c.summary, l.summary);
  if (moves != nullptr) EndDeferWindowPos(moves);
}

// Searches this thread's windows for a problems box owned by the batch window.
HWND BatchWindow::ProblemsBox() const {
  OwnedBoxSearch search{controls_.window, nullptr};
  if (search.owner == nullptr) return nullptr;
  EnumThreadWindows(GetCurrentThreadId(), FindOwnedProblemsBox, reinterpret_cast<LPARAM>(&search));
  return search.box;
}

bool BatchWindow::TakeKey(const MSG& message) {
  HWND window = controls_.window;
  // Only key presses in the window or one of its children are looked at.
  if (message.message != WM_KEYDOWN || window == nullptr) return false;
  if (message.hwnd != window && !IsChild(window, message.hwnd)) return false;
  // GetKeyState's high bit, a negative result, means the key was down at this message; Alt
  // combinations are left to the system.
  if (GetKeyState(VK_MENU) < 0) return false;
  const bool control = GetKeyState(VK_CONTROL) < 0;
  // In an edit box Ctrl+V stays the box's own paste.
  if (message.wParam == 'V' && control && !IsEditBox(message.hwnd)) {  // else the box's own
    Paste();
    return true;
  }
  // Enter on a button presses it, however the button got the focus (the dialog keys press only
  // the default button, which a click or SetFocus does not make it).
  if (message.wParam == VK_RETURN && !control) {
    const auto& buttons = controls_.buttons;
    if (std::find(buttons.begin(), buttons.end(), message.hwnd) != buttons.end() &&
        IsWindowEnabled(message.hwnd)) {
      // The same WM_COMMAND a click sends, so HandleMessage treats Enter and a click alike.
      SendMessageW(window, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(message.hwnd), BN_CLICKED),
                   reinterpret_cast<LPARAM>(message.hwnd));
      return true;
    }
  }
  return false;
}

void BatchWindow::Paste() {
  // OpenClipboard fails while another window holds the clipboard; nothing is pasted then.
  if (!session_ || !OpenClipboard(controls_.window)) return;
  std::wstring text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* characters = static_cast<const wchar_t*>(GlobalLock(data))) {
      // Never past the block, even when its text has no end.
      const std::size_t most = GlobalSize(data) / sizeof(wchar_t);
      text.assign(characters, wcsnlen(characters, most));
      GlobalUnlock(data);
    }
  }
  // The clipboard is closed before the session's Paste runs.
  CloseClipboard();
  session_->Paste(list::Utf8FromWide(text));
}

void BatchWindow::ChooseListToOpen() {
  // Called from the posted message, after the Open button's command has returned.
  const std::string path =
      ChooseFile(controls_.window, {OpenListTitle(), ListFileTypes(), nullptr, {}});
  if (!path.empty() && session_) session_->OpenList(path);
}

void BatchWindow::ChooseWhereToSavePasted() {
  const std::string path =
      ChooseFile(controls_.window, {SavePastedTitle(), ListFileTypes(), L"txt", {}});
  if (!path.empty() && session_) session_->SavePastedAs(path);
}

void BatchWindow::ChooseWhereToExport() {
  const std::string path = ChooseFile(
      controls_.window, {ExportTitle(), WorkbookFileTypes(), L"xlsx", export_suggested_});
  if (!path.empty() && session_) session_->ExportTo(path);
}

void BatchWindow::OpenResults() {
  // Nothing happens until the session has a results path.
  if (!session_ || session_->ResultsPath().empty()) return;
  const std::wstring path = list::WideFromUtf8(session_->ResultsPath());
  // The system's program for the file; whether it starts is its business.
  ShellExecuteW(controls_.window, L"open", path.c_str(), nullptr, nullptr, SW_SHOWNORMAL);
}

void BatchWindow::DropFiles(HDROP drop) {
  if (session_ && session_->TakesLists()) {
    // Only the first dropped file is taken. The length excludes the terminator, hence the + 1, and
    // the resize keeps the characters copied.
    const UINT length = DragQueryFileW(drop, 0, nullptr, 0);
    if (length > 0) {
      std::wstring path(static_cast<std::size_t>(length) + 1, L'\0');
      path.resize(DragQueryFileW(drop, 0, path.data(), length + 1));
      session_->OpenList(list::Utf8FromWide(path));
    }
  }
  // The drop is finished whether or not the session took a list.
  DragFinish(drop);
}

// A pacing box shows the value a run takes from it once the user leaves it.
void BatchWindow::FixPacingBox(HWND box) {
  // ReadRetries and ReadSeconds read the typed text as a run would, with the box's default for
  // seconds; the text is rewritten only when it differs from what they give.
  const std::string typed = list::Utf8FromWide(WindowText(box));
  std::string shown;
  if (box == controls_.retries) {
    shown = std::to_string(ReadRetries(typed));
  } else {
    shown = SecondsText(ReadSeconds(
        typed, box == controls_.pause ? kDefaultPauseSeconds : kDefaultRateWaitSeconds));
  }
  if (shown != typed) SetWindowTextW(box, list::WideFromUtf8(shown).c_str());
}

void BatchWindow::TearDown() {
  // The tick and file drops stop with the window's destruction.
  KillTimer(controls_.window, kTickTimer);
  DragAcceptFiles(controls_.window, FALSE);
  // Nothing a run sends from now on reaches the window.
  if (post_) post_->MarkGone();
  task_bar_.Release();
}

// Maps any window of a batch window, child or top, to its object through the root's user data;
// null for windows of other classes.
BatchWindow* BatchWindow::Owning(HWND any) {
  if (any == nullptr) return nullptr;
  HWND root = GetAncestor(any, GA_ROOT);
  if (!IsBatchWindow(root)) return nullptr;
  return reinterpret_cast<BatchWindow*>(GetWindowLongPtrW(root, GWLP_USERDATA));
}

bool BatchWindow::IsBatchWindow(HWND root) {
  // Only windows of this module's registered class count, compared by class atom.
  return root != nullptr && g_window_class != 0 &&
         GetClassLongPtrW(root, GCW_ATOM) == static_cast<ULONG_PTR>(g_window_class);
}

int BatchWindow::LiveCount() {
  return g_live_windows;
}

LRESULT CALLBACK BatchWindow::Procedure(HWND window, UINT message, WPARAM wparam,
                                        LPARAM lparam) noexcept {
  // No exception may cross the window procedure into the system.
  try {
    // lpCreateParams is the `this` from CreateWindowExW. WM_GETMINMAXINFO arrives before
    // WM_NCCREATE, so such early messages find no pointer and go to DefDlgProcW.
    if (message == WM_NCCREATE) {
      auto* self =
          static_cast<BatchWindow*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
      self->controls_.window = window;
      SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
      ++g_live_windows;
    }
    auto* self = reinterpret_cast<BatchWindow*>(GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self == nullptr) return DefDlgProcW(window, message, wparam, lparam);
    // WM_NCDESTROY is the window's last message. Clearing the pointer, controls_ and the list
    // view's handle makes view calls after it return without touching the gone window.
    if (message == WM_NCDESTROY) {
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      DropPostedCalls(window);
      self->controls_ = {};
      self->list_view_.Forget();
      // The quit is posted only when the loop runs on this thread, so a window closed before the
      // loop starts leaves no WM_QUIT behind.
      if (--g_live_windows == 0 && BatchMessageLoopRunning()) PostQuitMessage(0);
      return DefDlgProcW(window, message, wparam, lparam);
    }
    return self->HandleMessage(message, wparam, lparam);
  } catch (...) {
    // What failed is left undone; the window goes on.
    return 0;
  }
}

LRESULT BatchWindow::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  HWND window = controls_.window;
  switch (message) {
    // Each resize lays the controls out again.
    case WM_SIZE:
      LayOut();
      return 0;
    case WM_GETMINMAXINFO: {
      // Before the measure exists, the default limits stand.
      if (!measure_) break;
      const ClientSize smallest = SmallestClientSize(*measure_);
      RECT outer{0, 0, smallest.width, smallest.height};
      AdjustWindowRectEx(&outer, kWindowStyle, FALSE, 0);
      auto* limits = reinterpret_cast<MINMAXINFO*>(lparam);
      // The smallest client area plus the frame becomes the smallest window the user can drag.
      limits->ptMinTrackSize = {outer.right - outer.left, outer.bottom - outer.top};
      return 0;
    }
    case kDpiChangedMessage: {
      // The font is rebuilt and given to every child before the window takes the suggested
      // rectangle; LayOut runs even when that size is unchanged and no WM_SIZE comes.
      UseDpi(HIWORD(wparam));
      EnumChildWindows(window, SetFontOfChild, reinterpret_cast<LPARAM>(font_.get()));
      const auto* suggested = reinterpret_cast<const RECT*>(lparam);
      SetWindowPos(window, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      LayOut();
      return 0;
    }
    case WM_COMMAND: {
      const int id = LOWORD(wparam);
      const int code = HIWORD(wparam);
      // Only clicks in the button range are actions.
      if (id >= kFirstButtonId && id < kFirstButtonId + kActionCount && code == BN_CLICKED) {
        const auto action = static_cast<Action>(id - kFirstButtonId);
        if (action == Action::kOpen) {
          // Open posts its message, so the file dialog runs after this command has returned.
          PostMessageW(window, kChooseListMessage, 0, 0);
        } else if (action == Action::kOpenResults) {
          OpenResults();
        } else if (session_) {
          session_->Press(action);
        }
      } else if (id == kFilterId && code == CBN_SELCHANGE && session_) {
        const auto chosen = SendMessageW(controls_.filter, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives CB_ERR, -1, when nothing is selected; only a valid Filter index
        // reaches the session.
        if (chosen >= 0 && chosen < kFilterCount) session_->SetFilter(static_cast<Filter>(chosen));
      } else if ((id == kPauseId || id == kRateWaitId || id == kRetriesId) &&
                 code == EN_KILLFOCUS) {
        // A pacing box is set to its read value when it loses the focus.
        FixPacingBox(reinterpret_cast<HWND>(lparam));
      }
      // Enter and Esc send IDOK and IDCANCEL: the window has no default button and stays open.
      return 0;
    }
    case WM_NOTIFY: {
      auto* notice = reinterpret_cast<NMHDR*>(lparam);
      // Only the table's notices go to the list view, and only while a session exists.
      if (notice->hwndFrom != controls_.table || !session_) return 0;
      return list_view_.Notice(notice, *session_);
    }
    case WM_DROPFILES:
      DropFiles(reinterpret_cast<HDROP>(wparam));
      return 0;
    case WM_TIMER:
      if (wparam == kTickTimer && session_) session_->Tick();
      return 0;
    case WM_CLOSE:
      // While MayClose says no, the window stays open.
      if (!session_ || session_->MayClose()) DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      TearDown();
      return 0;
    case kPostedCallMessage:
      // Calls posted to this window are run here, on the window's thread.
      RunPostedCall(lparam);
      return 0;
    case kChooseListMessage:
      ChooseListToOpen();
      return 0;
    case kChooseSaveMessage:
      ChooseWhereToSavePasted();
      return 0;
    case kChooseExportMessage:
      ChooseWhereToExport();
      return 0;
    default:
      // The value is compared only when non-zero, so a zero never matches a message.
      if (message == TaskBar::ButtonCreatedMessage() && message != 0) {
        task_bar_.Connect(window);
        return 0;
      }
      break;
  }
  // Unhandled messages get the system's dialog handling.
  return DefDlgProcW(window, message, wparam, lparam);
}

// --- What the session shows and asks.

void BatchWindow::RowsReset() {
  // The table's row count follows the session's shown rows.
  if (session_) list_view_.ShowRows(session_->Rows());
}

void BatchWindow::RowsChanged(std::size_t first_place, std::size_t last_place) {
  list_view_.RedrawRows(first_place, last_place);
}

void BatchWindow::ColumnsReset() {
  if (!session_ || !measure_) return;
  // Roster widths are measured from the session's current columns and rows.
  list_view_.ShowColumns(session_->Columns(),
                         RosterColumnWidths(*measure_, session_->Columns(), session_->Rows()));
}

void BatchWindow::ShowStatus(const StatusShown& status) {
  if (controls_.window == nullptr) return;
  SetWindowTextW(controls_.window, Wide(status.title).c_str());
  SetWindowTextW(controls_.status, Wide(status.line).c_str());
  // PBM_SETRANGE32 takes an int, so the total is clamped to 1 to INT32_MAX; a total of 0 gives
  // range 0 to 1 with the position at 0.
  const auto total = static_cast<LPARAM>(std::clamp<std::int64_t>(status.total, 1, INT32_MAX));
  SendMessageW(controls_.progress, PBM_SETRANGE32, 0, total);
  // The position is kept inside 0 to total.
  SendMessageW(controls_.progress, PBM_SETPOS,
               static_cast<WPARAM>(std::clamp<std::int64_t>(status.done, 0, total)), 0);
  task_bar_.Show(status);
}

void BatchWindow::ShowControls(const ControlStates& states) {
  if (controls_.window == nullptr) return;
  for (int i = 0; i < kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    // Each action's button is enabled as the states say.
    EnableWindow(controls_.Button(action), states.Enabled(action) ? TRUE : FALSE);
  }
  SetWindowTextW(controls_.Button(Action::kPause), Wide(states.pause_text).c_str());
  // The three pacing boxes are enabled or disabled together.
  for (HWND box : {controls_.pause, controls_.rate_wait, controls_.retries}) {
    EnableWindow(box, states.pacing_enabled ? TRUE : FALSE);
  }
  // A control that has just been disabled keeps no focus: the next one takes it.
  if (HWND focus = GetFocus(); focus == nullptr || !IsWindowEnabled(focus)) {
    // WM_NEXTDLGCTL with wParam 0 moves the focus to the next tab stop; this is done only while
    // the window is active.
    if (GetActiveWindow() == controls_.window) {
      SendMessageW(controls_.window, WM_NEXTDLGCTL, 0, FALSE);
    }
  }
}

void BatchWindow::ShowSummary(const Text& summary) {
  // Nothing is shown once the summary box is gone.
  if (controls_.summary != nullptr) SetWindowTextW(controls_.summary, EditLines(summary).c_str());
}

void BatchWindow::ShowNotice(const Text& text) {
  // Ownerless: the window stays usable while the notice is read.
  ShowBoxAside(nullptr, Wide(text), Wide(NoticeTitle()), MB_OK | MB_ICONWARNING | MB_SETFOREGROUND,
               nullptr);
}

void BatchWindow::ShowSchedule(const ScheduleShown& shown) {
  if (controls_.window == nullptr || !session_) return;
  // An open schedule box is reused; a new one opens only when the handle no longer names a
  // schedule box.
  if (!IsScheduleBox(schedule_box_)) schedule_box_ = OpenScheduleBox(controls_.window, *session_);
  ShowInScheduleBox(schedule_box_, shown);
}

void BatchWindow::AskToSkipProblems(const Text& question, const Text& lines) {
  if (controls_.window == nullptr) return;
  if (HWND open = ProblemsBox()) DestroyWindow(open);  // an older question goes unanswered
  OpenProblemsBox(controls_.window, question, lines, [this](bool skip) {
    if (skip && session_) session_->SkipProblems();
  });
}

void BatchWindow::AskWhereToSavePasted() {
  // Posted, so the save dialog opens after the session's call has returned.
  if (controls_.window != nullptr) PostMessageW(controls_.window, kChooseSaveMessage, 0, 0);
}

void BatchWindow::AskWhereToExport(const std::string& suggested_utf8) {
  if (controls_.window == nullptr) return;
  // The posted message carries no data; ChooseWhereToExport reads the suggestion from here.
  export_suggested_ = suggested_utf8;
  PostMessageW(controls_.window, kChooseExportMessage, 0, 0);
}

void BatchWindow::AskToClose() {
  // close_asked_ keeps a second box from opening while one is shown.
  if (controls_.window == nullptr || close_asked_) return;
  close_asked_ = true;
  // The box is the system's, owned by the window (which it disables meanwhile), on a thread of
  // its own: the run's news keeps reaching the window while the user decides.
  const bool shown =
      ShowBoxAside(controls_.window, Wide(CloseQuestion()), Wide(NoticeTitle()),
                   MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2, [post = post_, this](int answer) {
                     // The answer comes on the box's own thread and is handed back through post_
                     // to run on the window's thread.
                     post->Post([this, answer] {
                       // Cleared before the answer is checked, so a later close can ask again.
                       close_asked_ = false;
                       // A "no", or a window already gone, leaves everything as it was.
                       if (answer != IDYES || controls_.window == nullptr) return;
                       session_->CloseAgreed();
                       DestroyWindow(controls_.window);
                     });
                   });
  // A box that could not be shown lets the next close ask again.
  if (!shown) close_asked_ = false;
}

void BatchWindow::RunEnded() {
  // Nothing to flash when the window is gone or already in front.
  if (controls_.window == nullptr || GetForegroundWindow() == controls_.window) return;
  FLASHWINFO flash{};
  flash.cbSize = sizeof flash;
  flash.hwnd = controls_.window;
  flash.dwFlags = FLASHW_ALL | FLASHW_TIMERNOFG;  // until the window comes to the front
  FlashWindowEx(&flash);
}

list::Pacing BatchWindow::ChosenPacing() const {
  // The boxes are read with the same readers as FixPacingBox, so a run uses the values the boxes
  // show once fixed.
  const auto typed = [](HWND box) { return list::Utf8FromWide(WindowText(box)); };
  return PacingOf(ReadSeconds(typed(controls_.pause), kDefaultPauseSeconds),
                  ReadSeconds(typed(controls_.rate_wait), kDefaultRateWaitSeconds),
                  ReadRetries(typed(controls_.retries)));
}

}  // namespace vq::batch
