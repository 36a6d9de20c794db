/*
 * Each operation wraps its Qt access in a lambda that the shared gate runs on the window's thread,
 * and checks indices there, so a stale row or item index from a worker gives an empty value or no
 * change.
 */
#include "ui/qt/window_ops.h"

#include <algorithm>
#include <utility>

#include "ui/qt/qt_text.h"

namespace vq {
namespace {

// The item at `row`, with `column` one of its columns; null when there is no such cell.
QTreeWidgetItem* CellItem(QTreeWidget* list, int row, int column) {
  if (column < 0 || column >= list->columnCount()) return nullptr;
  return list->topLevelItem(row);  // null outside 0 .. count - 1
}

int AppendRow(QTreeWidget* list, const QStringList& cells) {
  // Added at the end, neither selected nor scrolled to.
  list->addTopLevelItem(new QTreeWidgetItem(cells));
  // The new row is the last, so its index is the count less one: with three rows before, the count
  // becomes 4 and 3 is returned.
  return list->topLevelItemCount() - 1;
}

}  // namespace

QtWindowOps::QtWindowOps(std::shared_ptr<WindowGate> gate, QtOpsControls controls)
    : gate_(std::move(gate)), controls_(controls) {}

template <typename Work>
int QtWindowOps::CallIndex(Work work) {
  // Wrapped so that a closed gate answers -1 rather than int's own empty value, 0.
  struct Index {
    int value = kNone;
  };
  return gate_->Call<Index>([work = std::move(work)] { return Index{work()}; }).value;
}

int QtWindowOps::ProvinceSelection() {
  return CallIndex([this] { return controls_.province->currentIndex(); });
}

void QtWindowOps::SetProvinceSelection(int index) {
  gate_->Call<bool>([this, index] {
    const int last = controls_.province->count() - 1;
    // Out-of-range indices are clamped: with 5 items, 9 selects 4 and -3 clears the selection with
    // -1; with no items, last is -1, so every index clears it.
    controls_.province->setCurrentIndex(index < 0 ? -1 : std::min(index, last));
    // The value only gives Call a result type; this operation ignores it.
    return true;
  });
}

Text QtWindowOps::ProvinceItemText(int index) {
  return gate_->Call<Text>([this, index] {
    const bool exists = index >= 0 && index < controls_.province->count();
    return exists ? ToText(controls_.province->itemText(index)) : Text();
  });
}

Text QtWindowOps::PlateText() {
  return gate_->Call<Text>([this] { return ToText(controls_.plate->text()); });
}

void QtWindowOps::SetPlateText(const Text& plate) {
  gate_->Call<bool>([this, plate] {
    controls_.plate->setText(ToQString(plate));
    return true;
  });
}

int QtWindowOps::AppendResultItem(const Text& caption) {
  return CallIndex([this, caption] { return AppendRow(controls_.results, {ToQString(caption)}); });
}

int QtWindowOps::AppendHistoryRow() {
  return CallIndex([this] { return AppendRow(controls_.history, {QString(), QString()}); });
}

void QtWindowOps::SetHistoryCell(int row, int column, const Text& text) {
  gate_->Call<bool>([this, row, column, text] {
    // A row or column that does not exist leaves the list unchanged; the call still returns true.
    if (QTreeWidgetItem* item = CellItem(controls_.history, row, column)) {
      item->setText(column, ToQString(text));
    }
    return true;
  });
}

int QtWindowOps::SelectedHistoryRow() {
  return CallIndex([this] {
    int first = kNone;
    for (QTreeWidgetItem* item : controls_.history->selectedItems()) {
      const int row = controls_.history->indexOfTopLevelItem(item);
      // With several items selected the smallest row wins; with none, kNone stays.
      if (first == kNone || row < first) first = row;
    }
    return first;
  });
}

Text QtWindowOps::HistoryCellText(int row, int column) {
  return gate_->Call<Text>([this, row, column] {
    QTreeWidgetItem* item = CellItem(controls_.history, row, column);
    return item != nullptr ? ToText(item->text(column)) : Text();
  });
}

}  // namespace vq
