// The table view's model: an adapter over the session's rows and columns (logical columns, as
// TableColumns numbers them). The view asks only for the rows it draws; the session tells which
// rows changed, and a heading's click sorts through it. Window's thread.
#pragma once

#include <QAbstractTableModel>

#include <cstddef>

#include "batch_window/batch_session.h"

namespace vq::batch {

class BatchTableModel final : public QAbstractTableModel {
 public:
  BatchTableModel(QObject* parent, BatchSession& session)
      : QAbstractTableModel(parent), session_(session) {}

  // What the session told the view.
  void RowsReset();
  void RowsChanged(std::size_t first_place, std::size_t last_place);

  [[nodiscard]] int rowCount(const QModelIndex& parent) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  [[nodiscard]] const BatchModel& Rows() const { return session_.Rows(); }
  [[nodiscard]] const TableColumns& Columns() const { return session_.Columns(); }

  BatchSession& session_;
};

}  // namespace vq::batch
