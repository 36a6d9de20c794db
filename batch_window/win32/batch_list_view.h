// The batch window's table: a virtual list view over the session's rows, which asks for each cell
// as it draws it. Its headings sort the rows; the change column's "+N" is drawn in red.
#pragma once

#include <windows.h>

#include <commctrl.h>

#include <array>
#include <cstddef>
#include <optional>
#include <vector>

#include "batch_window/batch_model.h"
#include "batch_window/batch_row.h"
#include "batch_window/batch_session.h"
#include "batch_window/table_columns.h"

namespace vq::batch {

class BatchListView {
 public:
  // Creates the list view in `parent` as control `id`, named for assistive technology, with its
  // columns `column_widths` wide. Null when it cannot be made or named. The window's thread; the
  // control lives as long as its parent.
  HWND Create(HWND parent, int id, HFONT font, const std::array<int, kColumnCount>& column_widths);
  // The parent is gone and the control with it: from now on nothing is sent to it.
  void Forget() { table_ = nullptr; }

  // The table's own columns and `columns`' roster's after them (`roster_widths` wide, in order),
  // shown right after the plate; a sort by a column gone is forgotten.
  void ShowColumns(const TableColumns& columns, const std::vector<int>& roster_widths);

  // The list view's notice (WM_NOTIFY): its cells' texts, its headings' clicks, its drawing.
  LRESULT Notice(NMHDR* notice, BatchSession& session);

  // As many rows as `rows` shows, all drawn again.
  void ShowRows(const BatchModel& rows);
  // The rows from `first_place` to `last_place` (shown places) drawn again.
  void RedrawRows(std::size_t first_place, std::size_t last_place);

 private:
  void ClickHeading(int column, BatchSession& session);
  void ShowSortArrows();
  void InsertColumn(int logical, const Text& title, int width);
  static LRESULT DrawCell(NMLVCUSTOMDRAW* draw, const BatchModel& rows);

  HWND table_ = nullptr;
  std::optional<int> sort_column_;  // logical
  bool sort_ascending_ = true;
};

}  // namespace vq::batch
