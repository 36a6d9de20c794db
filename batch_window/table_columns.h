// The table's columns for the list open: its own six (Column), then a roster's other columns.
// Logical column n is the same column in the model, the sort and each window's control; the
// windows show a roster's columns right after the plate, so the names read beside it.
#pragma once

#include <cstddef>
#include <string_view>
#include <utility>
#include <vector>

#include "batch_window/batch_row.h"
#include "text/text.h"

namespace vq::batch {

class TableColumns {
 public:
  TableColumns() = default;
  // `roster_titles`: a roster's other columns' names (GBK), in the roster's order.
  explicit TableColumns(std::vector<Text> roster_titles)
      : roster_titles_(std::move(roster_titles)) {}

  [[nodiscard]] int Count() const { return kColumnCount + static_cast<int>(roster_titles_.size()); }
  [[nodiscard]] bool Has(int logical) const { return logical >= 0 && logical < Count(); }
  // Logical columns, in the order shown: the plate, the roster's, then the rest of the table's.
  [[nodiscard]] std::vector<int> DisplayOrder() const;
  // A column's heading; empty for a column not in the table.
  [[nodiscard]] Text Title(int logical) const;
  // A row's cell; empty for a column not in the table or a value the row lacks.
  [[nodiscard]] static Text Cell(const BatchRow& row, int logical);

  [[nodiscard]] const std::vector<Text>& RosterTitles() const { return roster_titles_; }
  friend bool operator==(const TableColumns&, const TableColumns&) = default;

 private:
  std::vector<Text> roster_titles_;
};

// The roster value (GBK) a logical column at or past kColumnCount shows, within `row`; empty when
// the row has none.
[[nodiscard]] std::string_view RosterValue(const BatchRow& row, int logical);

}  // namespace vq::batch
