/*
 * Carries each control operation to the window's thread and performs it there with one or two
 * control messages, turning wide text into GBK Text and back. Every operation goes through
 * OnWindowThread, which checks gone_ before sending and again inside the carried call, so nothing
 * touches a control after MarkGone. An off-thread caller blocks in SendMessage while its lambda
 * runs in the window procedure through RunCarriedCall. Row, column and index arguments are checked
 * against the control's current counts; out-of-range ones do nothing or give the empty value.
 */
#include "ui/win32/window_ops.h"

#include <commctrl.h>

#include <string>

#include "ui/win32/gbk_wide.h"

namespace vq {
namespace {

// -1 is what CB_GETCURSEL, LVM_GETNEXTITEM and LVM_INSERTITEMW return for no item, and
// CB_SETCURSEL given -1 clears the selection.
constexpr int kNone = -1;
constexpr std::size_t kFirstCellBuffer = 512;  // characters; doubled until the text fits

int ItemCount(HWND list) {
  return static_cast<int>(SendMessageW(list, LVM_GETITEMCOUNT, 0, 0));
}

int ColumnCount(HWND list) {
  const auto header = reinterpret_cast<HWND>(SendMessageW(list, LVM_GETHEADER, 0, 0));
  // A list without a header counts as having no columns, so IsCell then rejects every cell.
  return header == nullptr ? 0 : static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
}

bool IsCell(HWND list, int row, int column) {
  return row >= 0 && row < ItemCount(list) && column >= 0 && column < ColumnCount(list);
}

// An item with `caption` after the last row; its index, -1 when the list refuses it.
int AppendListItem(HWND list, const std::wstring& caption) {
  // Copied because pszText is a writable pointer; iItem set to the current count places the item
  // after the last row.
  std::wstring text = caption;
  LVITEMW item{};
  item.mask = LVIF_TEXT;
  item.iItem = ItemCount(list);
  item.pszText = text.data();
  return static_cast<int>(SendMessageW(list, LVM_INSERTITEMW, 0, reinterpret_cast<LPARAM>(&item)));
}

}  // namespace

// The pointer names a std::function on the sending thread's stack; it stays alive because
// SendMessage does not return until this call has.
void RunCarriedCall(LPARAM carried) {
  (*reinterpret_cast<std::function<void()>*>(carried))();
}

Win32WindowOps::Win32WindowOps(const Win32WindowHandles& controls, DWORD window_thread)
    : controls_(controls), window_thread_(window_thread) {}

template <typename Result>
Result Win32WindowOps::OnWindowThread(Result empty, const std::function<Result()>& body) {
  if (gone_.load()) return empty;
  if (GetCurrentThreadId() == window_thread_) return body();
  Result result = empty;
  // result is captured by reference, and the caller's frame outlives the call because SendMessage
  // blocks; gone_ is read again because MarkGone may have run while the message waited.
  std::function<void()> call = [&] {
    if (!gone_.load()) result = body();
  };
  // A window that is already destroyed makes SendMessage fail at once: the result stays empty.
  SendMessageW(controls_.window, kCarriedCallMessage, 0, reinterpret_cast<LPARAM>(&call));
  return result;
}

void Win32WindowOps::OnWindowThread(const std::function<void()>& body) {
  OnWindowThread<bool>(false, [&] {
    body();
    return true;
  });
}

int Win32WindowOps::ProvinceSelection() {
  return OnWindowThread<int>(kNone, [this] {
    return static_cast<int>(SendMessageW(controls_.province_combo, CB_GETCURSEL, 0, 0));
  });
}

void Win32WindowOps::SetProvinceSelection(int index) {
  OnWindowThread([this, index] {
    const int count = static_cast<int>(SendMessageW(controls_.province_combo, CB_GETCOUNT, 0, 0));
    // With 5 items, 7 becomes 4 and -3 becomes -1 (no selection); with no items, any index of 0 or
    // more becomes -1 too.
    const int clamped = index < 0 ? kNone : (index >= count ? count - 1 : index);
    SendMessageW(controls_.province_combo, CB_SETCURSEL, static_cast<WPARAM>(clamped), 0);
  });
}

Text Win32WindowOps::ProvinceItemText(int index) {
  return OnWindowThread<Text>({}, [this, index]() -> Text {
    HWND combo = controls_.province_combo;
    const int count = static_cast<int>(SendMessageW(combo, CB_GETCOUNT, 0, 0));
    if (index < 0 || index >= count) return {};
    const auto length = SendMessageW(combo, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0);
    if (length <= 0) return {};
    // One extra slot for the terminator; CB_GETLBTEXT returns the count without it, so the resize
    // drops it, and CB_ERR (-1) gives the empty text.
    std::wstring item(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied = SendMessageW(combo, CB_GETLBTEXT, static_cast<WPARAM>(index),
                                     reinterpret_cast<LPARAM>(item.data()));
    if (copied <= 0) return {};
    item.resize(static_cast<std::size_t>(copied));
    return GbkFromWide(item);
  });
}

Text Win32WindowOps::PlateText() {
  return OnWindowThread<Text>({}, [this]() -> Text {
    HWND edit = controls_.plate_edit;
    const auto length = SendMessageW(edit, WM_GETTEXTLENGTH, 0, 0);
    if (length <= 0) return {};
    std::wstring plate(static_cast<std::size_t>(length) + 1, L'\0');
    const auto copied =
        SendMessageW(edit, WM_GETTEXT, plate.size(), reinterpret_cast<LPARAM>(plate.data()));
    plate.resize(static_cast<std::size_t>(copied < 0 ? 0 : copied));
    return GbkFromWide(plate);
  });
}

void Win32WindowOps::SetPlateText(const Text& plate) {
  OnWindowThread([this, wide = WideFromGbk(plate)] {
    SendMessageW(controls_.plate_edit, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(wide.c_str()));
  });
}

int Win32WindowOps::AppendResultItem(const Text& caption) {
  return OnWindowThread<int>(kNone, [this, wide = WideFromGbk(caption)] {
    return AppendListItem(controls_.result_list, wide);
  });
}

int Win32WindowOps::AppendHistoryRow() {
  return OnWindowThread<int>(kNone, [this] { return AppendListItem(controls_.history_list, L""); });
}

void Win32WindowOps::SetHistoryCell(int row, int column, const Text& text) {
  // mutable so wide.data() yields the writable pointer LVITEMW takes.
  OnWindowThread([this, row, column, wide = WideFromGbk(text)]() mutable {
    HWND list = controls_.history_list;
    if (!IsCell(list, row, column)) return;
    LVITEMW item{};
    item.iSubItem = column;
    item.pszText = wide.data();
    SendMessageW(list, LVM_SETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item));
  });
}

int Win32WindowOps::SelectedHistoryRow() {
  return OnWindowThread<int>(kNone, [this] {
    // A start of -1 searches from the first item, so this is the lowest selected row.
    return static_cast<int>(SendMessageW(controls_.history_list, LVM_GETNEXTITEM,
                                         static_cast<WPARAM>(-1), MAKELPARAM(LVNI_SELECTED, 0)));
  });
}

Text Win32WindowOps::HistoryCellText(int row, int column) {
  return OnWindowThread<Text>({}, [this, row, column]() -> Text {
    HWND list = controls_.history_list;
    if (!IsCell(list, row, column)) return {};
    std::wstring cell(kFirstCellBuffer, L'\0');
    for (;;) {
      LVITEMW item{};
      item.iSubItem = column;
      item.pszText = cell.data();
      item.cchTextMax = static_cast<int>(cell.size());
      const auto copied = static_cast<std::size_t>(SendMessageW(
          list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item)));
      // The count excludes the terminator, so one short of the buffer may mean a cut. Example: a
      // 600-character cell in 512 gives 511 and retries at 1024, which returns 600; a
      // 511-character cell also costs one retry.
      if (copied + 1 < cell.size()) {
        cell.resize(copied);
        return GbkFromWide(cell);
      }
      cell.assign(cell.size() * 2, L'\0');  // it may have been cut: try a buffer twice as big
    }
  });
}

}  // namespace vq
