// The table's rows and the order and choice of them the view shows. The model holds every row;
// a view asks only for the rows it draws, by their place in the shown order. Window's thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch_window/batch_row.h"
#include "batch_window/batch_texts.h"
#include "text/text.h"

namespace vq::batch {

// What a run reports about one row.
struct RowUpdate {
  std::size_t row = 0;
  RowState state = RowState::kWaiting;
  // With kDone and kFailed: the check's outcome.
  Text count;
  std::string asked_at;
  RoundFacts facts;
  std::string reason;  // kFailed: the cause word
};

// Counts over all rows, for the status line and the summary.
struct RowTally {
  std::int64_t total = 0;
  std::int64_t done = 0;  // found or failed
  std::int64_t found = 0;
  std::int64_t failed = 0;
  std::int64_t more = 0;  // more violations than last time
};

class BatchModel {
 public:
  // A new list: its rows in list order, shown in it, the filter and sort kept.
  void Reset(std::vector<BatchRow> rows);

  [[nodiscard]] std::size_t RowCount() const { return rows_.size(); }
  [[nodiscard]] const BatchRow& Row(std::size_t row) const { return rows_[row]; }

  // The shown rows: filtered, then sorted.
  [[nodiscard]] std::size_t ShownCount() const { return shown_.size(); }
  [[nodiscard]] const BatchRow& Shown(std::size_t place) const { return rows_[shown_[place]]; }
  [[nodiscard]] std::size_t ShownRowIndex(std::size_t place) const { return shown_[place]; }
  // The place of a row in the shown order, none when the filter hides it.
  [[nodiscard]] std::optional<std::size_t> PlaceOf(std::size_t row) const;

  // Sorted by a logical column (see TableColumns): the table's own or a roster's.
  void SortBy(int logical_column, bool ascending);
  void SortBy(Column column, bool ascending) { SortBy(static_cast<int>(column), ascending); }
  void Unsort();  // back to the list's order
  // The logical column sorted by; none in the list's order.
  [[nodiscard]] std::optional<int> SortedBy() const {
    return sorted_ ? std::optional<int>(sort_column_) : std::nullopt;
  }
  void SetFilter(Filter filter);
  [[nodiscard]] Filter CurrentFilter() const { return filter_; }

  // Applies a batch of updates (rows outside the list are ignored). True when the shown order or
  // choice changed with them (the view resets); else the rows in `changed_places` changed in
  // place.
  bool Apply(const std::vector<RowUpdate>& updates, std::vector<std::size_t>& changed_places);

  // Whether updates may move rows in the shown order or hide or show them (a filter, or a sort by
  // anything but the plate); else they change rows in place.
  [[nodiscard]] bool UpdatesMayReorder() const;

  // Rows left asking or waiting when a run ends are waiting again.
  bool SettleUnfinished(std::vector<std::size_t>& changed_places);

  // The rows as the results file now holds them (`fresh`, one for each row, in row order): each
  // row that differs is replaced. Returns as Apply does.
  bool Refresh(std::vector<BatchRow> fresh, std::vector<std::size_t>& changed_places);

  [[nodiscard]] const RowTally& Tally() const { return tally_; }

 private:
  void Reshow();
  // Whether a check may move a row in the sort chosen.
  [[nodiscard]] bool SortMayChange() const;
  void Count(const BatchRow& row, int sign);
  // After `row` changed: whether the shown order must be made again, else its place to redraw.
  void Changed(std::size_t row, bool shown_before, bool& reshow,
               std::vector<std::size_t>& changed_places) const;
  bool Finish(bool reshow, std::vector<std::size_t>& changed_places);

  std::vector<BatchRow> rows_;
  std::vector<std::size_t> shown_;
  std::vector<std::int64_t> place_;  // by row; -1 when hidden
  int sort_column_ = static_cast<int>(Column::kPlate);
  bool ascending_ = true;
  bool sorted_ = false;  // list order until the first SortBy
  Filter filter_ = Filter::kAll;
  RowTally tally_;
};

// The text of one cell, as shown; times in this machine's local time, whatever zone wrote them.
[[nodiscard]] Text CellText(const BatchRow& row, Column column);
// Whether the filter shows the row.
[[nodiscard]] bool FilterShows(Filter filter, const BatchRow& row);
// Whether `a` comes before `b` sorted by `column` ascending (ties: list order); times by the
// instant they name.
[[nodiscard]] bool SortsBefore(const BatchRow& a, const BatchRow& b, Column column);
// The same by a logical column; a roster's column by its text (GBK bytes), ties in list order.
[[nodiscard]] bool SortsBefore(const BatchRow& a, const BatchRow& b, int logical_column);

}  // namespace vq::batch
