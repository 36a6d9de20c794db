// The table view's model: an adapter over the core's rows. The view asks only for the rows it
// draws; updates arrive in batches and are told to the view as ranges. Window's thread.
#pragma once

#include <QAbstractTableModel>

#include <vector>

#include "batch_window/batch_model.h"

namespace vq::batch {

class BatchTableModel final : public QAbstractTableModel {
 public:
  explicit BatchTableModel(QObject* parent) : QAbstractTableModel(parent) {}

  [[nodiscard]] const BatchModel& Rows() const { return rows_; }
  void Reset(std::vector<BatchRow> rows);
  void SetFilter(Filter filter);
  void Apply(const std::vector<RowUpdate>& updates);
  void SettleUnfinished();

  [[nodiscard]] int rowCount(const QModelIndex& parent) const override;
  [[nodiscard]] int columnCount(const QModelIndex& parent) const override;
  [[nodiscard]] QVariant data(const QModelIndex& index, int role) const override;
  [[nodiscard]] QVariant headerData(int section, Qt::Orientation orientation,
                                    int role) const override;
  void sort(int column, Qt::SortOrder order) override;

 private:
  // Tells the view which rows changed in place, as one range.
  void Changed(const std::vector<std::size_t>& places);

  BatchModel rows_;
};

}  // namespace vq::batch
