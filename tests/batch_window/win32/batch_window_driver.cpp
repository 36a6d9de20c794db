/*
 * Drives the real batch window from the test thread as a user would. Its messages are pumped
 * through batch::ProcessBatchMessage, controls are read back as GBK text, and input arrives as the
 * messages a mouse, keyboard, clipboard or file drop would bring. A modal dialog runs its own loop
 * in the window's thread, so save dialogs are answered from a second thread while the test thread
 * pumps until that thread is done. OpenWin32BatchWindow waits until the window is painted. The
 * destructor answers an open close question no, destroys the window and pumps what is left.
 */
#include "tests/batch_window/win32/batch_window_driver.h"

#include <commctrl.h>
#include <dlgs.h>
#include <shellapi.h>
#include <shlobj.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstring>
#include <thread>
#include <utility>
#include <variant>

#include "batch_window/batch_arguments.h"
#include "batch_window/batch_texts.h"
#include "batch_window/win32/batch_message_loop.h"
#include "batch_window/win32/pacing_input.h"
#include "batch_window/win32/problems_box.h"
#include "batch_window/win32/schedule_box.h"
#include "list_engine/wide_text_win32.h"
#include "tests/support/windows_win32.h"
#include "ui/win32/gbk_wide.h"

namespace vq::test {
namespace {

using batch::Action;

// The box where a file dialog takes the file's name: the edit of its name combo box, or its
// name edit.
HWND FileNameBox(HWND dialog) {
  // The edit inside the name combo box takes the typed name when there is one; otherwise the combo
  // itself does, and without a combo the plain edt1 box is used.
  if (HWND combo = GetDlgItem(dialog, cmb13)) {
    if (HWND edit = FindWindowExW(combo, nullptr, L"Edit", nullptr)) return edit;
    return combo;
  }
  return GetDlgItem(dialog, edt1);
}

// Carries the owner to match into the enumeration callback and the first matching window back out.
// found stays null when nothing matches.
struct OwnedSearch {
  HWND owner;
  HWND found;
};

// Returning FALSE stops the enumeration at the first visible dialog-class window owned by
// search->owner. A class name longer than the buffer is cut short and cannot match "#32770".
BOOL CALLBACK FindOwnedDialog(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<OwnedSearch*>(parameter);
  wchar_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  if (GetWindow(window, GW_OWNER) != search->owner || !IsWindowVisible(window) ||
      _wcsicmp(class_name, L"#32770") != 0) {
    return TRUE;
  }
  search->found = window;
  return FALSE;
}

// The box a dialog opened over itself (its question before replacing a file), else null.
HWND OwnedDialog(HWND owner) {
  OwnedSearch search{owner, nullptr};
  // The search runs over the windows of the owner's thread, because that is the thread that
  // creates the question box.
  EnumThreadWindows(GetWindowThreadProcessId(owner, nullptr), FindOwnedDialog,
                    reinterpret_cast<LPARAM>(&search));
  return search.found;
}

// On a thread of its own while the window's thread runs the dialog: waits for the save dialog,
// types `path` as its file's name and presses Save, agreeing to replace a file there; ends once
// the dialog is gone.
void AnswerSaveDialog(const std::wstring& title, const std::wstring& path) {
  // The dialog is polled for every 20 ms until kBatchWaitLimitMs has passed.
  const ULONGLONG deadline = GetTickCount64() + kBatchWaitLimitMs;
  HWND dialog = nullptr;
  while (dialog == nullptr && GetTickCount64() < deadline) {
    dialog = FindProcessWindow(L"#32770", title);
    if (dialog == nullptr) Sleep(20);
  }
  // If the dialog never appears the function still returns, so SaveThrough's flag is set and its
  // pump stops.
  if (dialog == nullptr) return;
  Sleep(100);  // the dialog fills its folder view as it opens
  SendMessageW(FileNameBox(dialog), WM_SETTEXT, 0, reinterpret_cast<LPARAM>(path.c_str()));
  // OK is posted rather than sent, so the dialog handles it in its own loop while this thread
  // stays free to watch for the replace question.
  PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED),
               reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDOK)));
  // Until the dialog is destroyed, any question it opens over itself is answered yes, checked
  // every 20 ms.
  while (IsWindow(dialog) && GetTickCount64() < deadline) {
    if (HWND question = OwnedDialog(dialog)) {
      PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    }
    Sleep(20);
  }
}

void SetClipboardText(HWND owner, const std::wstring& text) {
  if (!OpenClipboard(owner)) return;
  EmptyClipboard();
  // The size includes the terminating zero. For example, "abc" takes 4 wide characters, which is 8
  // bytes.
  const std::size_t bytes = (text.size() + 1) * sizeof(wchar_t);
  if (HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, bytes)) {
    std::memcpy(GlobalLock(block), text.c_str(), bytes);
    GlobalUnlock(block);
    // On success the clipboard takes the memory block; only on failure is it freed here.
    if (SetClipboardData(CF_UNICODETEXT, block) == nullptr) GlobalFree(block);
  }
  CloseClipboard();
}

}  // namespace

void PumpBatchPending() {
  PumpPending(batch::ProcessBatchMessage);
}

bool PumpBatchUntil(const std::function<bool()>& done, DWORD limit_ms) {
  return PumpUntil(done, limit_ms, batch::ProcessBatchMessage);
}

HWND FindProcessWindow(const wchar_t* class_name, const std::wstring& title) {
  return FindVisibleWindow(GetCurrentProcessId(), class_name, &title);
}

// 0x80 marks the key as down in this thread's keyboard state. Set reads the whole state, changes
// this one key and writes the state back.
HeldKey::HeldKey(BYTE key) : key_(key) {
  Set(0x80);
}

// Marks the key up again when the HeldKey goes out of scope.
HeldKey::~HeldKey() {
  Set(0);
}

void HeldKey::Set(BYTE state) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[key_] = state;
  SetKeyboardState(keys);
}

Text ControlText(HWND control) {
  std::wstring text = WideWindowText(control);
  // Carriage returns are dropped so that multi-line text compares against lines joined by "\n".
  text.erase(std::remove(text.begin(), text.end(), L'\r'), text.end());
  return GbkFromWide(text);
}

Text ListCell(HWND list, int row, int column) {
  return GbkFromWide(ListCellText(list, row, column));
}

std::unique_ptr<Win32BatchWindow> OpenWin32BatchWindow(const std::vector<std::string>& arguments) {
  const auto read = batch::ReadBatchArguments(arguments);
  // Arguments that do not read as a setup, or a window that cannot be created, give nullptr.
  if (!std::holds_alternative<batch::BatchWindowSetup>(read)) return nullptr;
  auto window = batch::BatchWindow::Create(std::get<batch::BatchWindowSetup>(read));
  if (!window) return nullptr;
  HWND handle = window->Handle();
  // Shown, the window is activated and painted through messages of its own: wait for both.
  PumpBatchUntil([handle] { return GetUpdateRect(handle, nullptr, FALSE) == FALSE; });
  return std::make_unique<Win32BatchWindow>(std::move(window));
}

Win32BatchWindow::Win32BatchWindow(std::unique_ptr<batch::BatchWindow> window)
    : window_(std::move(window)) {}

Win32BatchWindow::~Win32BatchWindow() {
  // A question still open is answered no, so that its thread ends with the test.
  if (HWND question = CloseQuestion()) {
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(IDNO, BN_CLICKED), 0);
  }
  window_.reset();
  PumpBatchPending();  // what the destroyed window left queued
}

Text Win32BatchWindow::Title() {
  return ControlText(window_->Handle());
}

Text Win32BatchWindow::StatusLine() {
  return ControlText(Controls().status);
}

Text Win32BatchWindow::Summary() {
  return ControlText(Controls().summary);
}

int Win32BatchWindow::ProgressValue() {
  return static_cast<int>(SendMessageW(Controls().progress, PBM_GETPOS, 0, 0));
}

int Win32BatchWindow::ShownRows() {
  return static_cast<int>(SendMessageW(Controls().table, LVM_GETITEMCOUNT, 0, 0));
}

Text Win32BatchWindow::Cell(int row, batch::Column column) {
  return ListCell(Controls().table, row, static_cast<int>(column));
}

bool Win32BatchWindow::Enabled(Action action) {
  return IsWindowEnabled(Controls().Button(action)) != FALSE;
}

Text Win32BatchWindow::ButtonText(Action action) {
  return ControlText(Controls().Button(action));
}

// Joins the question and the problem lines with a newline, and returns empty text while the box is
// absent or hidden.
Text Win32BatchWindow::ProblemsQuestionShown() {
  HWND box = window_->ProblemsBox();
  if (box == nullptr || !IsWindowVisible(box)) return {};
  const Text question = ControlText(GetDlgItem(box, batch::kProblemsQuestionId));
  const Text lines = ControlText(GetDlgItem(box, batch::kProblemLinesId));
  return Text(std::string(question.View()) + "\n" + std::string(lines.View()));
}

// The close question is told apart from a notice by its owner: it has the notice's title but is
// owned by the batch window.
HWND Win32BatchWindow::CloseQuestion() const {
  if (!window_ || window_->Handle() == nullptr) return nullptr;
  HWND box = FindProcessWindow(L"#32770", WideFromGbk(batch::NoticeTitle()));
  return box != nullptr && GetWindow(box, GW_OWNER) == window_->Handle() ? box : nullptr;
}

bool Win32BatchWindow::CloseQuestionShown() {
  return CloseQuestion() != nullptr;
}

HWND Win32BatchWindow::Notice() const {
  // Notices are boxes of no owner; the question before closing is the window's own.
  HWND box = FindProcessWindow(L"#32770", WideFromGbk(batch::NoticeTitle()));
  return box != nullptr && GetWindow(box, GW_OWNER) == nullptr ? box : nullptr;
}

Text Win32BatchWindow::NoticeShown() {
  HWND box = Notice();
  if (box == nullptr) return {};
  // The message is the box's longest static text (its icon is a static of none).
  Text longest;
  for (HWND child = GetWindow(box, GW_CHILD); child != nullptr;
       child = GetWindow(child, GW_HWNDNEXT)) {
    wchar_t class_name[16] = {};
    GetClassNameW(child, class_name, 16);
    if (_wcsicmp(class_name, L"Static") != 0) continue;
    const Text text = ControlText(child);
    // Only a strictly longer text replaces the one kept, so among texts of equal length the first
    // in child order wins.
    if (text.View().size() > longest.View().size()) longest = text;
  }
  return longest;
}

std::optional<ScheduleDialogShown> Win32BatchWindow::ScheduleDialog() {
  HWND box = window_->ScheduleBox();
  if (!batch::IsScheduleBox(box) || !IsWindowVisible(box)) return std::nullopt;
  HWND secret = GetDlgItem(box, batch::kRobotSecretId);
  std::array<wchar_t, 64> banner{};
  // The banner counts as shown only when EM_GETCUEBANNER succeeds and returns non-empty text. The
  // secret is reported as shown by its banner only when the box itself is empty.
  const bool banner_shown =
      SendMessageW(secret, EM_GETCUEBANNER, reinterpret_cast<WPARAM>(banner.data()),
                   static_cast<LPARAM>(banner.size())) != FALSE &&
      banner[0] != L'\0';
  return ScheduleDialogShown{ControlText(GetDlgItem(box, batch::kScheduleStateId)),
                             ControlText(GetDlgItem(box, batch::kScheduleSaidId)),
                             IsWindowEnabled(GetDlgItem(box, batch::kSaveScheduleId)) != FALSE,
                             ControlText(GetDlgItem(box, batch::kRobotAddressId)),
                             GetWindowTextLengthW(secret) == 0 && banner_shown};
}

void Win32BatchWindow::TypeRobot(const std::string& address, const std::string& secret) {
  HWND box = window_->ScheduleBox();
  ASSERT_TRUE(batch::IsScheduleBox(box));
  SetWindowTextW(GetDlgItem(box, batch::kRobotAddressId), list::WideFromUtf8(address).c_str());
  SetWindowTextW(GetDlgItem(box, batch::kRobotSecretId), list::WideFromUtf8(secret).c_str());
}

void Win32BatchWindow::ChooseSchedule(int hour, int minute, int recheck_days) {
  HWND box = window_->ScheduleBox();
  ASSERT_TRUE(batch::IsScheduleBox(box));
  // Today's date is kept so the control receives a valid date; only the hour and minute are
  // replaced.
  SYSTEMTIME time{};
  GetLocalTime(&time);
  time.wHour = static_cast<WORD>(hour);
  time.wMinute = static_cast<WORD>(minute);
  SendMessageW(GetDlgItem(box, batch::kScheduleTimeId), DTM_SETSYSTEMTIME, GDT_VALID,
               reinterpret_cast<LPARAM>(&time));
  SendMessageW(GetDlgItem(box, batch::kRecheckDaysArrowsId), UDM_SETPOS32, 0, recheck_days);
}

void Win32BatchWindow::PressScheduleButton(ScheduleButton button) {
  HWND box = window_->ScheduleBox();
  ASSERT_TRUE(batch::IsScheduleBox(box));
  // Any other button maps to IDCANCEL.
  const int id = button == ScheduleButton::kSave     ? batch::kSaveScheduleId
                 : button == ScheduleButton::kRemove ? batch::kRemoveScheduleId
                                                     : IDCANCEL;
  SendMessageW(GetDlgItem(box, id), BM_CLICK, 0, 0);
}

void Win32BatchWindow::DismissNotice() {
  HWND box = Notice();
  ASSERT_NE(box, nullptr);
  PostMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
  // Waits until the box is destroyed, failing the check if it outlasts the pump's limit.
  EXPECT_TRUE(PumpBatchUntil([&] { return !IsWindow(box); }));
}

bool Win32BatchWindow::IsOpen() {
  return window_->Handle() != nullptr && IsWindowVisible(window_->Handle());
}

void Win32BatchWindow::Press(Action action) {
  SendMessageW(Controls().Button(action), BM_CLICK, 0, 0);
}

// Each field receives its text the way typing would fill it, using the same seconds format the
// window shows.
void Win32BatchWindow::SetPacing(double pause_seconds, double rate_wait_seconds, int retries) {
  const auto type = [](HWND box, const std::string& text) {
    SendMessageW(box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(list::WideFromUtf8(text).c_str()));
  };
  type(Controls().pause, batch::SecondsText(pause_seconds));
  type(Controls().rate_wait, batch::SecondsText(rate_wait_seconds));
  type(Controls().retries, std::to_string(retries));
}

void Win32BatchWindow::ClickHeading(batch::Column column) {
  // A click on the heading, as the mouse gives it: the header tells the list view, which tells
  // the window.
  HWND header = reinterpret_cast<HWND>(SendMessageW(Controls().table, LVM_GETHEADER, 0, 0));
  RECT item{};
  SendMessageW(header, HDM_GETITEMRECT, static_cast<WPARAM>(column),
               reinterpret_cast<LPARAM>(&item));
  POINT at{(item.left + item.right) / 2, (item.top + item.bottom) / 2};
  POINT on_screen = at;
  ClientToScreen(header, &on_screen);
  SetCursorPos(on_screen.x, on_screen.y);
  const LPARAM point = MAKELPARAM(at.x, at.y);
  PostMessageW(header, WM_LBUTTONDOWN, MK_LBUTTON, point);
  PostMessageW(header, WM_LBUTTONUP, 0, point);
  PumpBatchPending();
}

void Win32BatchWindow::ChooseFilter(batch::Filter filter) {
  // As the box tells its window when the user picks an item.
  HWND box = Controls().filter;
  // CB_SETCURSEL does not notify the parent, so the CBN_SELCHANGE command is sent by hand. The
  // filter's value serves as the item index.
  SendMessageW(box, CB_SETCURSEL, static_cast<WPARAM>(filter), 0);
  SendMessageW(window_->Handle(), WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(box), CBN_SELCHANGE),
               reinterpret_cast<LPARAM>(box));
}

void Win32BatchWindow::AnswerProblems(bool skip) {
  HWND box = window_->ProblemsBox();
  if (box == nullptr) return;
  // skip presses the skip button; otherwise the box is cancelled.
  SendMessageW(GetDlgItem(box, skip ? batch::kSkipProblemsId : IDCANCEL), BM_CLICK, 0, 0);
}

void Win32BatchWindow::Drop(const std::string& path_utf8) {
  // What a file manager hands over: the files' names after a DROPFILES header, each ended by a
  // zero, the whole by another.
  const std::wstring path = list::WideFromUtf8(path_utf8);
  // The size is the header, the path and two zero characters. GHND zero-fills the block, so both
  // terminators are already present. A 10-character path takes sizeof(DROPFILES) plus 24 bytes.
  const std::size_t bytes = sizeof(DROPFILES) + (path.size() + 2) * sizeof(wchar_t);
  HGLOBAL block = GlobalAlloc(GHND, bytes);
  auto* header = static_cast<DROPFILES*>(GlobalLock(block));
  header->pFiles = sizeof(DROPFILES);
  header->fWide = TRUE;
  std::memcpy(reinterpret_cast<char*>(header) + sizeof(DROPFILES), path.c_str(),
              path.size() * sizeof(wchar_t));
  GlobalUnlock(block);
  PostMessageW(window_->Handle(), WM_DROPFILES, reinterpret_cast<WPARAM>(block), 0);
  PumpBatchPending();
}

std::vector<Text> Win32BatchWindow::Headings() {
  HWND table = Controls().table;
  HWND header = reinterpret_cast<HWND>(SendMessageW(table, LVM_GETHEADER, 0, 0));
  // The column order array lists logical indexes in display order, so the headings come back as
  // shown on screen.
  const auto count = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  std::vector<int> order(static_cast<std::size_t>(std::max(count, 0)));
  SendMessageW(table, LVM_GETCOLUMNORDERARRAY, order.size(),
               reinterpret_cast<LPARAM>(order.data()));
  std::vector<Text> headings;
  for (const int logical : order) {
    wchar_t title[256] = {};
    LVCOLUMNW column{};
    column.mask = LVCF_TEXT;
    column.pszText = title;
    column.cchTextMax = 256;
    SendMessageW(table, LVM_GETCOLUMNW, static_cast<WPARAM>(logical),
                 reinterpret_cast<LPARAM>(&column));
    headings.push_back(GbkFromWide(title));
  }
  return headings;
}

// Takes a logical column index, including roster columns beyond the Column values that Cell
// accepts.
Text Win32BatchWindow::CellAt(int row, int logical_column) {
  return ListCell(Controls().table, row, logical_column);
}

void Win32BatchWindow::Export(const std::string& save_as_utf8) {
  SaveThrough([this] { Press(Action::kExport); }, batch::ExportTitle(), save_as_utf8);
}

void Win32BatchWindow::SaveThrough(const std::function<void()>& ask, const Text& title,
                                   const std::string& path_utf8) {
  // The answering thread starts before ask, because pressing the button runs the modal dialog
  // inside ask. The test thread then pumps until the answering thread has finished.
  std::atomic<bool> answered{false};
  std::thread answering([&] {
    AnswerSaveDialog(WideFromGbk(title), list::WideFromUtf8(path_utf8));
    answered = true;
  });
  ask();
  PumpBatchUntil([&] { return answered.load(); });
  answering.join();
}

void Win32BatchWindow::Paste(const std::string& clipboard_utf8, const std::string& save_as_utf8) {
  SetClipboardText(window_->Handle(), list::WideFromUtf8(clipboard_utf8));
  // Control is held only while the key-down is handled. The key-up is posted afterwards with the
  // previous-state and transition bits set and a repeat count of 1.
  const auto press_control_v = [this] {
    SetFocus(Controls().table);
    {
      const HeldKey control(VK_CONTROL);
      PostMessageW(Controls().table, WM_KEYDOWN, 'V', 1);
      PumpBatchPending();
    }
    PostMessageW(Controls().table, WM_KEYUP, 'V', static_cast<LPARAM>(1 | (3u << 30)));
  };
  SaveThrough(press_control_v, batch::SavePastedTitle(), save_as_utf8);
}

void Win32BatchWindow::Close() {
  // Posts the same close command the title bar's close button gives, which may bring up the close
  // question.
  PostMessageW(window_->Handle(), WM_SYSCOMMAND, SC_CLOSE, 0);
}

void Win32BatchWindow::AnswerClose(bool yes) {
  // With no close question open, nothing is sent.
  if (HWND question = CloseQuestion()) {
    PostMessageW(question, WM_COMMAND, MAKEWPARAM(yes ? IDYES : IDNO, BN_CLICKED), 0);
  }
}

bool Win32BatchWindow::RunUntil(const std::function<bool()>& done) {
  return PumpBatchUntil(done);
}

}  // namespace vq::test
