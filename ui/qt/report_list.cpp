/*
 * ReportList builds a flat list with fixed column widths and no sorting, expanding, editing or
 * dragging, where one whole row is selected at a time. An unfocused list draws no selection, and
 * the focus handlers repaint at once so the change shows. HistoryList reports a left click on
 * release, after the base view has applied it to the selection.
 */
#include "ui/qt/report_list.h"

#include <QHeaderView>

#include "ui/qt/hidden_selection.h"

namespace vq {

ReportList::ReportList(const std::vector<ReportColumn>& columns, QWidget* parent)
    : QTreeWidget(parent) {
  setColumnCount(static_cast<int>(columns.size()));
  QStringList titles;
  for (const ReportColumn& column : columns) titles << column.title;
  setHeaderLabels(titles);
  // Widths are read from `columns` in the same order as the titles.
  for (int i = 0; i < columnCount(); ++i) setColumnWidth(i, columns[static_cast<size_t>(i)].width);
  header()->setStretchLastSection(false);
  header()->setSectionsClickable(false);
  header()->setSectionsMovable(false);
  header()->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
  setSortingEnabled(false);
  setRootIsDecorated(false);
  setItemsExpandable(false);
  setUniformRowHeights(true);
  setSelectionMode(QAbstractItemView::SingleSelection);
  setSelectionBehavior(QAbstractItemView::SelectRows);
  setEditTriggers(QAbstractItemView::NoEditTriggers);
  setDragEnabled(false);
  setFocusPolicy(Qt::StrongFocus);
  HideRowSelectionWithoutFocus(this);
}

void ReportList::focusInEvent(QFocusEvent* event) {
  QTreeWidget::focusInEvent(event);
  viewport()->update();  // the selection shows again
}

void ReportList::focusOutEvent(QFocusEvent* event) {
  QTreeWidget::focusOutEvent(event);
  viewport()->update();  // the selection goes
}

void HistoryList::mousePressEvent(QMouseEvent* event) {
  if (event->button() == Qt::LeftButton) {
    left_pressed_ = true;
    // The view keeps its selection on a click below the rows; this list drops it, as a click on
    // nothing selects nothing.
    if (itemAt(event->position().toPoint()) == nullptr) clearSelection();
  }
  ReportList::mousePressEvent(event);
}

void HistoryList::mouseReleaseEvent(QMouseEvent* event) {
  // The base handler runs first, so the callback sees the updated selection.
  ReportList::mouseReleaseEvent(event);
  // A release with no left press recorded here is not reported.
  if (event->button() != Qt::LeftButton || !left_pressed_) return;
  left_pressed_ = false;
  if (on_left_click_) on_left_click_();
}

}  // namespace vq
