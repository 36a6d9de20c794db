/*
 * Registers a Qt accessibility factory that gives each DropDownList its own interface and leaves
 * every other object to Qt. The name is the box's accessible name, or the text of the label whose
 * buddy it is when that name is empty. The value is the current item. The state is expandable,
 * with expanded and collapsed taken from whether the dropped view is visible. Both the show-menu
 * and press actions open the popup. A static flag makes repeated installs do nothing.
 */
#include "ui/qt/accessible_names.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QLabel>

#include "ui/qt/drop_down_list.h"

namespace vq {
namespace {

// The text of the label whose buddy `control` is, without its mnemonic marker.
QString LabelText(const QWidget* control) {
  const QWidget* parent = control->parentWidget();
  if (parent == nullptr) return {};
  for (const QLabel* label : parent->findChildren<QLabel*>(Qt::FindDirectChildrenOnly)) {
    // Only the parent's direct child labels are searched, and every '&' is dropped, so "&Plate"
    // reads "Plate".
    if (label->buddy() == control) return QString(label->text()).remove(QLatin1Char('&'));
  }
  return {};
}

class DropDownListAccessible : public QAccessibleWidget {
 public:
  explicit DropDownListAccessible(DropDownList* combo)
      : QAccessibleWidget(combo, QAccessible::ComboBox) {}

  QString text(QAccessible::Text kind) const override {
    switch (kind) {
      case QAccessible::Name:
        // An accessible name set on the box wins; the label is only the fallback.
        return Combo()->accessibleName().isEmpty() ? LabelText(Combo()) : Combo()->accessibleName();
      case QAccessible::Value:
        return Combo()->currentText();
      default:
        return QAccessibleWidget::text(kind);
    }
  }

  QAccessible::State state() const override {
    QAccessible::State state = QAccessibleWidget::state();
    state.expandable = true;
    state.expanded = Combo()->view()->isVisible();
    state.collapsed = !state.expanded;
    return state;
  }

  QStringList actionNames() const override {
    return QAccessibleWidget::actionNames() << showMenuAction() << pressAction();
  }

  void doAction(const QString& action) override {
    if (action == showMenuAction() || action == pressAction()) {
      Combo()->showPopup();
    } else {
      QAccessibleWidget::doAction(action);
    }
  }

 private:
  DropDownList* Combo() const { return static_cast<DropDownList*>(widget()); }
};

QAccessibleInterface* DropDownListInterface(const QString& /*class_name*/, QObject* object) {
  // Returning nullptr leaves the object to Qt's other factories and its built-in interfaces.
  if (auto* combo = dynamic_cast<DropDownList*>(object)) {
    return new DropDownListAccessible(combo);
  }
  return nullptr;
}

}  // namespace

void InstallAccessibleNames() {
  // The flag stops the same factory from being installed twice.
  static bool installed = false;
  if (installed) return;
  installed = true;
  QAccessible::installFactory(DropDownListInterface);
}

}  // namespace vq
