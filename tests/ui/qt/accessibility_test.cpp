// The names assistive technology reads for the window's controls, through Qt's accessibility
// interface: each label names its control, the button its caption, each list its column heads.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QLabel>

#include <vector>

#include "tests/ui/qt/window_test_support.h"

namespace vq::test {
namespace {

// Every test below reads names and values through this interface, as a screen reader would, and
// asserts it is non-null before using it.
QAccessibleInterface* Accessible(QObject* object) {
  return QAccessible::queryAccessibleInterface(object);
}

TEST(AccessibleNames, EveryControlIsNamedAsAScreenReaderSpeaksIt) {
  auto window = OpenWindow();
  // name only labels the trace of a failing row; spoken is the accessible Name the control must
  // report, built with Shown from the UTF-8 literal.
  struct Named {
    const char* name;
    QWidget* control;
    QString spoken;
  };
  const std::vector<Named> table = {
      {"组合框1", window->ProvinceCombo(), Shown(u8"请选择地区：")},
      {"编辑框1", window->PlateEdit(), Shown(u8"车牌号码：")},
      {"按钮1", window->QueryButton(), Shown(u8"查询")},
      {"超级列表框1", window->History(), Shown(u8"地区 车牌号码")},
      {"超级列表框2", window->Results(), Shown(u8"查询记录")},
  };
  // Each row is checked on its own. EXPECT_EQ lets the later rows run after a mismatch, but
  // ASSERT_NE ends the whole test on the first control that has no interface.
  for (const Named& named : table) {
    SCOPED_TRACE(named.name);
    QAccessibleInterface* control = Accessible(named.control);
    ASSERT_NE(control, nullptr);
    EXPECT_EQ(control->text(QAccessible::Name), named.spoken);
  }
}

// The box's Name stays the label's text while its Value follows the chosen item: index 0 at first,
// then index 30 once it is set.
TEST(AccessibleNames, TheProvinceBoxKeepsItsNameAndTellsItsItemAsValue) {
  auto window = OpenWindow();
  QAccessibleInterface* combo = Accessible(window->ProvinceCombo());
  ASSERT_NE(combo, nullptr);
  EXPECT_EQ(combo->role(), QAccessible::ComboBox);
  EXPECT_EQ(combo->text(QAccessible::Value), Shown(u8"津"));
  // The selection is changed through the operations, not through the widget, so the test shows
  // that Value follows a change made that way.
  window->Ops()->SetProvinceSelection(30);
  EXPECT_EQ(combo->text(QAccessible::Value), Shown(u8"川"));
  EXPECT_EQ(combo->text(QAccessible::Name), Shown(u8"请选择地区："));
  EXPECT_TRUE(combo->state().focusable);
  // The show-menu action has to be offered, or assistive technology cannot open the list.
  EXPECT_TRUE(combo->actionInterface()->actionNames().contains(
      QAccessibleActionInterface::showMenuAction()));
}

// Both ties must hold: the label's buddy is the control, and the accessible Labelled relation
// names exactly that one control and no other.
TEST(AccessibleNames, EachLabelIsTiedToTheControlItNamesAndNeverTakesTheFocus) {
  auto window = OpenWindow();
  const std::vector<std::pair<QLabel*, QWidget*>> ties = {
      {window->ProvinceCaption(), window->ProvinceCombo()},
      {window->PlateCaption(), window->PlateEdit()}};
  for (const auto& [label, control] : ties) {
    SCOPED_TRACE(label->text().toStdString());
    EXPECT_EQ(label->buddy(), control);
    EXPECT_EQ(label->focusPolicy(), Qt::NoFocus);
    QAccessibleInterface* names = Accessible(label);
    ASSERT_NE(names, nullptr);
    // Each relation is a pair of an interface and its kind; first's object() must be the very
    // control the label was tied to.
    const auto labelled = names->relations(QAccessible::Labelled);
    ASSERT_EQ(labelled.size(), 1);
    EXPECT_EQ(labelled.front().first->object(), control);
  }
}

}  // namespace
}  // namespace vq::test
