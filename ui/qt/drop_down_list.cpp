#include "ui/qt/drop_down_list.h"

#include <QAbstractItemView>

#include <algorithm>

namespace vq {

DropDownList::DropDownList(int dropped_extent, QWidget* parent)
    : QComboBox(parent), dropped_extent_(dropped_extent) {
  // Fusion and style sheets show a menu over the box that ignores maxVisibleItems; a list that
  // drops below the box, as on the other platform, takes it into account.
  setStyleSheet(QStringLiteral("QComboBox{combobox-popup:0;}"));
}

void DropDownList::showPopup() {
  const int room = std::max(1, dropped_extent_ - height());
  // Rows are as tall as the font the skin may have set only now.
  const int row = std::max(1, view()->sizeHintForRow(0));
  setMaxVisibleItems(std::max(1, room / row));
  QComboBox::showPopup();

  // The frame and margins come on top of the rows: cut the list to the room left, keeping the
  // edge that touches the box.
  QWidget* dropped = view()->window();
  QRect at = dropped->geometry();
  if (at.height() <= room) return;
  const bool below = at.top() >= mapToGlobal(QPoint(0, 0)).y();
  if (below) {
    at.setHeight(room);
  } else {
    at.setTop(at.bottom() + 1 - room);
  }
  dropped->setGeometry(at);
  view()->scrollTo(view()->currentIndex());
}

}  // namespace vq
