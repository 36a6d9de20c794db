/*
 * Drives the batch window's table as an owner-data report list view. Create adds one column per
 * logical table column, and ShowColumns appends a roster's columns after them. Notice answers
 * WM_NOTIFY in three ways: it fills each cell's text from the session's shown rows when asked,
 * moves the sort through its three states on a heading click, and colours the change cell. A
 * column's subitem always equals its logical index; the on-screen order is set separately through
 * the column order array. ShowColumns, ShowRows and RedrawRows return early when table_ is null,
 * which Create's failure and Forget arrange.
 */
#include "batch_window/win32/batch_list_view.h"

#include <algorithm>
#include <string>

#include "batch_window/batch_texts.h"
#include "ui/win32/accessible_name.h"
#include "ui/win32/gbk_wide.h"

namespace vq::batch {
namespace {

// LVS_OWNERDATA keeps no items in the control: it holds only a count and asks for each cell's text
// through LVN_GETDISPINFOW, which is why ShowRows sets just the count.
constexpr DWORD kTableStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_TABSTOP | LVS_REPORT |
                              LVS_OWNERDATA | LVS_SHOWSELALWAYS;
// Text colour for the change column's cell when the row's change is Change::kMore.
constexpr COLORREF kMoreColour = RGB(204, 0, 0);

}  // namespace

HWND BatchListView::Create(HWND parent, int id, HFONT font,
                           const std::array<int, kColumnCount>& column_widths) {
  // The list view's window text is its name for assistive technology that reads it so.
  const std::wstring name = WideFromGbk(TableName());
  // Made with zero size; the window's layout places it afterwards. The control id travels in the
  // HMENU argument as a child window's id.
  HWND table = CreateWindowExW(WS_EX_CLIENTEDGE, WC_LISTVIEWW, name.c_str(), kTableStyle, 0, 0, 0,
                               0, parent, reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)),
                               GetModuleHandleW(nullptr), nullptr);
  // On failure table_ keeps its earlier value and no columns or name are set.
  if (table == nullptr) return nullptr;
  SendMessageW(table, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
  // Header drag and drop lets the user reorder columns on screen; this moves only the display
  // order, never a column's subitem.
  SendMessageW(table, LVM_SETEXTENDEDLISTVIEWSTYLE, 0,
               LVS_EX_FULLROWSELECT | LVS_EX_DOUBLEBUFFER | LVS_EX_HEADERDRAGDROP);
  // Set before the columns are inserted, since InsertColumn sends to table_.
  table_ = table;
  for (int i = 0; i < kColumnCount; ++i) {
    InsertColumn(i, ColumnTitle(static_cast<Column>(i)),
                 column_widths[static_cast<std::size_t>(i)]);
  }
  // A list view without a label: the system's accessible object finds no name of its own.
  if (!SetAccessibleName(table, name)) {
    // The caller gets null and treats the table as not made; clearing table_ makes every later
    // method of this object skip the control.
    table_ = nullptr;
    return nullptr;
  }
  return table;
}

// Column `logical` shows subitem `logical`, whatever its place on screen.
void BatchListView::InsertColumn(int logical, const Text& title, int width) {
  std::wstring text = WideFromGbk(title);
  LVCOLUMNW column{};
  // LVCF_SUBITEM with iSubItem = logical ties the column to subitem `logical`, so notices report
  // the logical index whatever the drag order.
  column.mask = LVCF_FMT | LVCF_WIDTH | LVCF_TEXT | LVCF_SUBITEM;
  column.fmt = LVCFMT_LEFT;
  column.cx = width;
  // The wide text outlives the synchronous send below, which is all the pointer must last.
  column.pszText = text.data();
  column.iSubItem = logical;
  // Inserted at index `logical`; in Create and ShowColumns that index is the current column count,
  // so each insert appends.
  SendMessageW(table_, LVM_INSERTCOLUMNW, static_cast<WPARAM>(logical),
               reinterpret_cast<LPARAM>(&column));
}

void BatchListView::ShowColumns(const TableColumns& columns,
                                const std::vector<int>& roster_widths) {
  if (table_ == nullptr) return;
  // The header's item count is the number of columns the control holds now, table and roster
  // together.
  HWND header = reinterpret_cast<HWND>(SendMessageW(table_, LVM_GETHEADER, 0, 0));
  const auto shown = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  // Roster columns go from the last down, so each index stays valid: with kColumnCount 6 and 9
  // shown, columns 8, 7 and 6 are deleted and the table's own stay.
  for (int logical = shown - 1; logical >= kColumnCount; --logical) {
    SendMessageW(table_, LVM_DELETECOLUMN, static_cast<WPARAM>(logical), 0);
  }
  // The first roster column takes roster_widths[0]; a column with no width given is inserted 0
  // pixels wide.
  for (int logical = kColumnCount; logical < columns.Count(); ++logical) {
    const auto index = static_cast<std::size_t>(logical - kColumnCount);
    InsertColumn(logical, columns.Title(logical),
                 index < roster_widths.size() ? roster_widths[index] : 0);
  }
  // Only as many places as the control took columns.
  std::vector<int> order = columns.DisplayOrder();
  // The display order may name more places than the inserts produced; cutting it to the header's
  // count keeps the array no longer than the columns it orders.
  order.resize(std::min(order.size(),
                        static_cast<std::size_t>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0))));
  SendMessageW(table_, LVM_SETCOLUMNORDERARRAY, order.size(),
               reinterpret_cast<LPARAM>(order.data()));
  // A roster change can remove the sorted column; the sort then falls back to the list's order,
  // the same state as the third click in ClickHeading.
  if (sort_column_ && !columns.Has(*sort_column_)) {
    sort_column_.reset();
    sort_ascending_ = true;
  }
  ShowSortArrows();
  // TRUE erases the background, since the column set and its widths may have changed.
  InvalidateRect(table_, nullptr, TRUE);
}

LRESULT BatchListView::Notice(NMHDR* notice, BatchSession& session) {
  switch (notice->code) {
    case LVN_GETDISPINFOW: {
      LVITEMW& item = reinterpret_cast<NMLVDISPINFOW*>(notice)->item;
      // Only text requests are answered, and only into a real buffer of at least one character.
      if ((item.mask & LVIF_TEXT) == 0 || item.pszText == nullptr || item.cchTextMax <= 0) {
        return 0;
      }
      // Cleared first, so each early return below leaves an empty cell rather than the buffer's
      // old contents.
      item.pszText[0] = L'\0';
      const BatchModel& rows = session.Rows();
      // A place beyond the shown rows or a subitem the columns do not have gives an empty cell.
      if (item.iItem < 0 || static_cast<std::size_t>(item.iItem) >= rows.ShownCount() ||
          !session.Columns().Has(item.iSubItem)) {
        return 0;
      }
      const std::wstring text = WideFromGbk(
          TableColumns::Cell(rows.Shown(static_cast<std::size_t>(item.iItem)), item.iSubItem));
      // lstrcpynW copies at most cchTextMax - 1 characters plus the terminator, so a long cell is
      // cut at the buffer's end.
      lstrcpynW(item.pszText, text.c_str(), item.cchTextMax);
      return 0;
    }
    case LVN_COLUMNCLICK:
      // iSubItem is the logical column, because each column was inserted with its subitem equal to
      // its index.
      ClickHeading(reinterpret_cast<NMLISTVIEW*>(notice)->iSubItem, session);
      return 0;
    case NM_CUSTOMDRAW:
      // The custom-draw return value goes back to the control and decides which later stages it
      // reports.
      return DrawCell(reinterpret_cast<NMLVCUSTOMDRAW*>(notice), session.Rows());
    default:
      return 0;
  }
}

void BatchListView::ShowRows(const BatchModel& rows) {
  if (table_ == nullptr) return;
  // Only the count changes; the texts are fetched again as rows are drawn. FALSE skips erasing the
  // background.
  SendMessageW(table_, LVM_SETITEMCOUNT, rows.ShownCount(), 0);
  InvalidateRect(table_, nullptr, FALSE);
}

void BatchListView::RedrawRows(std::size_t first_place, std::size_t last_place) {
  if (table_ == nullptr) return;
  // Only the rows in view are drawn again: the list view invalidates item by item, and a run's
  // start changes every row of a list of thousands.
  const auto top = static_cast<std::size_t>(SendMessageW(table_, LVM_GETTOPINDEX, 0, 0));
  // LVM_GETCOUNTPERPAGE counts only fully visible rows, so top + per_page is the partly shown row
  // below them.
  const auto per_page = static_cast<std::size_t>(SendMessageW(table_, LVM_GETCOUNTPERPAGE, 0, 0));
  // Example: top 100, per page 20 and places 0 to 5000 redraw only 100 to 120; places 10 to 50
  // give first 100 > last 50 and nothing is redrawn.
  const std::size_t first = std::max(first_place, top);
  const std::size_t last = std::min(last_place, top + per_page);  // the partly shown row too
  if (first > last) return;
  // LVM_REDRAWITEMS takes an inclusive first and last index.
  SendMessageW(table_, LVM_REDRAWITEMS, first, static_cast<LPARAM>(last));
}

// Ascending, then descending, then the list's order again, as the heading is clicked.
void BatchListView::ClickHeading(int column, BatchSession& session) {
  // A click on a column the session does not have changes nothing.
  if (!session.Columns().Has(column)) return;
  // An unset optional never equals `column`, so the first click on any heading sorts ascending.
  if (sort_column_ != column) {
    sort_column_ = column;
    sort_ascending_ = true;
  } else if (sort_ascending_) {
    sort_ascending_ = false;
  } else {
    sort_column_.reset();
    sort_ascending_ = true;
  }
  // A reset sort_column_ asks the session for the list's own order.
  session.SortBy(sort_column_, sort_ascending_);
  ShowSortArrows();
}

void BatchListView::ShowSortArrows() {
  HWND header = reinterpret_cast<HWND>(SendMessageW(table_, LVM_GETHEADER, 0, 0));
  // With no header, for instance when there is no table, no arrows are shown.
  if (header == nullptr) return;
  // HDM_GETITEMW indexes header items in insertion order, not display order, so `i` is the logical
  // column even after the user drags headings.
  const auto columns = static_cast<int>(SendMessageW(header, HDM_GETITEMCOUNT, 0, 0));
  for (int i = 0; i < columns; ++i) {
    HDITEMW item{};
    item.mask = HDI_FORMAT;
    if (!SendMessageW(header, HDM_GETITEMW, static_cast<WPARAM>(i),
                      reinterpret_cast<LPARAM>(&item))) {
      // A heading whose format cannot be read is left as it is.
      continue;
    }
    // Both flags are cleared on every heading, so at most the sorted column shows an arrow.
    item.fmt &= ~(HDF_SORTUP | HDF_SORTDOWN);
    if (sort_column_ == i) {
      item.fmt |= sort_ascending_ ? HDF_SORTUP : HDF_SORTDOWN;
    }
    SendMessageW(header, HDM_SETITEMW, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(&item));
  }
}

// The change column's "+N" in red: more violations than at the last check.
LRESULT BatchListView::DrawCell(NMLVCUSTOMDRAW* draw, const BatchModel& rows) {
  // Item notifications are asked for at prepaint, then subitem notifications at each item, so the
  // colour is chosen per cell.
  switch (draw->nmcd.dwDrawStage) {
    case CDDS_PREPAINT:
      return CDRF_NOTIFYITEMDRAW;
    case CDDS_ITEMPREPAINT:
      return CDRF_NOTIFYSUBITEMDRAW;
    case CDDS_ITEMPREPAINT | CDDS_SUBITEM: {
      // For an owner-data list, dwItemSpec is the shown place of the row being drawn.
      const std::size_t place = draw->nmcd.dwItemSpec;
      const bool more = draw->iSubItem == static_cast<int>(Column::kChange) &&
                        place < rows.ShownCount() && rows.Shown(place).change == Change::kMore;
      // Every cell's colour is set here, not only the red ones, so each cell's colour is decided
      // here from its own row.
      draw->clrText = more ? kMoreColour : GetSysColor(COLOR_WINDOWTEXT);
      // CDRF_NEWFONT makes the control draw the cell with the colour set above.
      return CDRF_NEWFONT;
    }
    default:
      return CDRF_DODEFAULT;
  }
}

}  // namespace vq::batch
