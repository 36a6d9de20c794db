/*
 * Maps logical column numbers to the display order, headings and cell texts. Numbers below
 * kColumnCount are the table's own columns. Numbers at or past it index the roster titles and each
 * row's roster values.
 */
#include "batch_window/table_columns.h"

#include "batch_window/batch_model.h"
#include "batch_window/batch_texts.h"

namespace vq::batch {

std::vector<int> TableColumns::DisplayOrder() const {
  std::vector<int> order;
  order.reserve(static_cast<std::size_t>(Count()));
  order.push_back(static_cast<int>(Column::kPlate));
  // With six own columns and two roster titles, logical 6 and 7 come right after the plate.
  for (int logical = kColumnCount; logical < Count(); ++logical) order.push_back(logical);
  for (int logical = static_cast<int>(Column::kPlate) + 1; logical < kColumnCount; ++logical) {
    order.push_back(logical);
  }
  return order;
}

Text TableColumns::Title(int logical) const {
  // Negative numbers and numbers at or past Count give an empty heading.
  if (!Has(logical)) return {};
  if (logical < kColumnCount) return ColumnTitle(static_cast<Column>(logical));
  return roster_titles_[static_cast<std::size_t>(logical - kColumnCount)];
}

Text TableColumns::Cell(const BatchRow& row, int logical) {
  if (logical < 0) return {};
  if (logical < kColumnCount) return CellText(row, static_cast<Column>(logical));
  return Text(RosterValue(row, logical));
}

std::string_view RosterValue(const BatchRow& row, int logical) {
  if (logical < kColumnCount) return {};
  const auto index = static_cast<std::size_t>(logical - kColumnCount);
  // A row with fewer roster values than there are titles shows an empty cell.
  return index < row.roster_values.size() ? row.roster_values[index].View() : std::string_view();
}

}  // namespace vq::batch
