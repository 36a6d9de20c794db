#include "ui/qt/hidden_selection.h"

#include <QPalette>
#include <QStyledItemDelegate>

namespace vq {
namespace {

// Style sheets set one selection colour for every state of the view, so the colours alone cannot
// hide it: the cells of an unfocused view are drawn as not selected at all.
class FocusedSelectionDelegate : public QStyledItemDelegate {
 public:
  using QStyledItemDelegate::QStyledItemDelegate;

 protected:
  void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
    QStyledItemDelegate::initStyleOption(option, index);
    if (option->widget != nullptr && !option->widget->hasFocus()) {
      option->state &= ~QStyle::State_Selected;
    }
  }
};

}  // namespace

void HideSelectionWithoutFocus(QWidget* control) {
  QPalette colours = control->palette();
  colours.setColor(QPalette::Inactive, QPalette::Highlight, colours.color(QPalette::Base));
  colours.setColor(QPalette::Inactive, QPalette::HighlightedText, colours.color(QPalette::Text));
  control->setPalette(colours);
}

void HideRowSelectionWithoutFocus(QAbstractItemView* view) {
  HideSelectionWithoutFocus(view);
  view->setItemDelegate(new FocusedSelectionDelegate(view));
}

}  // namespace vq
