#include "batch_window/qt/batch_table_model.h"

#include <QColor>

#include <algorithm>

#include "ui/qt/qt_text.h"

namespace vq::batch {

void BatchTableModel::Reset(std::vector<BatchRow> rows) {
  beginResetModel();
  rows_.Reset(std::move(rows));
  endResetModel();
}

void BatchTableModel::SetFilter(Filter filter) {
  beginResetModel();
  rows_.SetFilter(filter);
  endResetModel();
}

void BatchTableModel::Apply(const std::vector<RowUpdate>& updates) {
  if (updates.empty()) return;
  std::vector<std::size_t> places;
  if (rows_.UpdatesMayReorder()) {
    // The view reads the shown order afresh; it reads only the rows it draws.
    beginResetModel();
    (void)rows_.Apply(updates, places);
    endResetModel();
    return;
  }
  (void)rows_.Apply(updates, places);
  Changed(places);
}

void BatchTableModel::SettleUnfinished() {
  beginResetModel();
  std::vector<std::size_t> places;
  (void)rows_.SettleUnfinished(places);
  endResetModel();
}

void BatchTableModel::Changed(const std::vector<std::size_t>& places) {
  if (places.empty()) return;
  const auto [first, last] = std::minmax_element(places.begin(), places.end());
  emit dataChanged(index(static_cast<int>(*first), 0),
                   index(static_cast<int>(*last), kColumnCount - 1));
}

int BatchTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(rows_.ShownCount());
}

int BatchTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : kColumnCount;
}

QVariant BatchTableModel::data(const QModelIndex& index, int role) const {
  if (!index.isValid() || index.row() < 0 ||
      static_cast<std::size_t>(index.row()) >= rows_.ShownCount()) {
    return {};
  }
  const BatchRow& row = rows_.Shown(static_cast<std::size_t>(index.row()));
  const auto column = static_cast<Column>(index.column());
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return ToQString(CellText(row, column));
    case Qt::ForegroundRole:
      // More violations than last time stand out.
      if (column == Column::kChange && row.change == Change::kMore) return QColor(Qt::red);
      return {};
    default:
      return {};
  }
}

QVariant BatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (section < 0 || section >= kColumnCount) return {};
    return ToQString(ColumnTitle(static_cast<Column>(section)));
  }
  return section + 1;
}

void BatchTableModel::sort(int column, Qt::SortOrder order) {
  if (column >= kColumnCount) return;
  beginResetModel();
  if (column < 0) {
    rows_.Unsort();
  } else {
    rows_.SortBy(static_cast<Column>(column), order == Qt::AscendingOrder);
  }
  endResetModel();
}

}  // namespace vq::batch
