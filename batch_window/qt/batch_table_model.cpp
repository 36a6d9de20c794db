/*
 * Serves the session's shown rows to a Qt table view, and passes the session's change notices and
 * the view's sort requests through. Row indexes are places among the shown rows, not in the whole
 * list. Columns are the session's logical column numbers.
 */
#include "batch_window/qt/batch_table_model.h"

#include <QColor>

#include <optional>

#include "ui/qt/qt_text.h"

namespace vq::batch {

void BatchTableModel::RowsReset() {
  // The view reads the shown rows afresh; it reads only those it draws.
  beginResetModel();
  endResetModel();
}

void BatchTableModel::RowsChanged(std::size_t first_place, std::size_t last_place) {
  // One notice repaints rows first_place to last_place across every column; for example, places 3
  // to 5 with 6 columns covers cells (3,0) to (5,5).
  emit dataChanged(index(static_cast<int>(first_place), 0),
                   index(static_cast<int>(last_place), Columns().Count() - 1));
}

int BatchTableModel::rowCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : static_cast<int>(Rows().ShownCount());
}

int BatchTableModel::columnCount(const QModelIndex& parent) const {
  return parent.isValid() ? 0 : Columns().Count();
}

QVariant BatchTableModel::data(const QModelIndex& index, int role) const {
  // A row at or past the shown count gets an empty value instead of a read out of range.
  if (!index.isValid() || index.row() < 0 ||
      static_cast<std::size_t>(index.row()) >= Rows().ShownCount()) {
    return {};
  }
  const BatchRow& row = Rows().Shown(static_cast<std::size_t>(index.row()));
  switch (role) {
    case Qt::DisplayRole:
    case Qt::AccessibleTextRole:
      return ToQString(TableColumns::Cell(row, index.column()));
    case Qt::ForegroundRole:
      // More violations than last time stand out.
      if (index.column() == static_cast<int>(Column::kChange) && row.change == Change::kMore) {
        return QColor(Qt::red);
      }
      return {};
    default:
      return {};
  }
}

QVariant BatchTableModel::headerData(int section, Qt::Orientation orientation, int role) const {
  if (role != Qt::DisplayRole) return {};
  if (orientation == Qt::Horizontal) {
    if (!Columns().Has(section)) return {};
    return ToQString(Columns().Title(section));
  }
  // Row headings number the shown rows from 1, whatever their place in the whole list.
  return section + 1;
}

void BatchTableModel::sort(int column, Qt::SortOrder order) {
  std::optional<int> by;
  // A cleared sort indicator arrives as column -1 and becomes no column at all.
  if (column >= 0) by = column;
  session_.SortBy(by, order == Qt::AscendingOrder);
}

}  // namespace vq::batch
