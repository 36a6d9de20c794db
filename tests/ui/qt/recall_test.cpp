// A left click in the history list puts the row back into the inputs; nothing else does.
#include <gtest/gtest.h>

#include <vector>

#include "tests/ui/qt/window_test_support.h"

namespace vq::test {
namespace {

// One history row as two UTF-8 cells: the province goes into column 0 and the plate into column 1.
struct Row {
  std::u8string_view province;
  std::u8string_view plate;
};

// Adds the rows straight to the tree widget, in order and without going through the window's
// operations, so the test sees only what a click does with them. The list takes ownership of each
// new item.
void AddRows(MainWindow& window, const std::vector<Row>& rows) {
  for (const Row& row : rows) {
    window.History()->addTopLevelItem(
        new QTreeWidgetItem(QStringList{Shown(row.province), Shown(row.plate)}));
  }
}

// Gives the centre of the row's visual rectangle in viewport coordinates, which is the frame
// mouseClick on the viewport expects. The row must exist and be scrolled into view.
QPoint CentreOfRow(const MainWindow& window, int row) {
  return window.History()->visualItemRect(window.History()->topLevelItem(row)).center();
}

// Gives a point centred horizontally and 4 pixels above the viewport's bottom edge. It misses
// every row only while the rows do not fill the viewport, which holds for the few rows these tests
// add.
QPoint BelowTheRows(const MainWindow& window) {
  const QWidget* viewport = window.History()->viewport();
  return {viewport->width() / 2, viewport->height() - 4};
}

// Puts other values into the inputs before a click, so that a recall shows as a change and a
// non-recall as no change.
void TypeInputs(MainWindow& window, int province, std::u8string_view plate) {
  window.ProvinceCombo()->setCurrentIndex(province);
  window.PlateEdit()->setText(Shown(plate));
}

// Each case uses a fresh window with a decoy row 0 and clicks row 1. The expected index is the
// row's province position in the box: 京 is 1, 川 is 30 (the last of 31) and 粤 is 11. An empty
// province gives 0, and 港, which is not in the box, gives -1 (nothing selected).
TEST(Recall, AClickOnARowRestoresItsProvinceAndPlate) {
  struct Case {
    const char* name;
    Row row;
    int province;  // expected selection of 组合框1
  };
  const std::vector<Case> cases = {
      {"an abbreviation of the table", {u8"京", u8"A12345"}, 1},
      {"the last abbreviation", {u8"川", u8"B67890"}, 30},
      {"an empty province", {u8"", u8"C11111"}, 0},
      {"a character outside the table", {u8"港", u8"D22222"}, -1},
      {"an empty plate", {u8"粤", u8""}, 11},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto window = OpenWindow();
    // Row 0 (沪, index 4) is a decoy, so recalling the wrong row would give 4 and Z99999.
    AddRows(*window, {{u8"沪", u8"Z99999"}, c.row});
    // Index 5 and "typed" differ from every case, so a stale input would fail the checks.
    TypeInputs(*window, 5, u8"typed");
    QTest::mouseClick(window->History()->viewport(), Qt::LeftButton, {}, CentreOfRow(*window, 1));
    EXPECT_EQ(window->ProvinceCombo()->currentIndex(), c.province);
    EXPECT_EQ(window->PlateEdit()->text(), Shown(c.row.plate));
    // Recalling a row must neither add nor remove rows.
    EXPECT_EQ(window->History()->topLevelItemCount(), 2);
    EXPECT_EQ(window->Ops()->SelectedHistoryRow(), 1) << "the clicked row stays selected";
  }
}

// With no rows the click hits nothing, yet the inputs still reset: index 30 becomes 0 (津) and the
// typed plate is cleared.
TEST(Recall, AClickOnAnEmptyListGivesTheFirstProvinceAndAnEmptyPlate) {
  auto window = OpenWindow();
  TypeInputs(*window, 30, u8"B67890");
  QTest::mouseClick(window->History()->viewport(), Qt::LeftButton, {}, BelowTheRows(*window));
  EXPECT_EQ(window->ProvinceCombo()->currentIndex(), 0);
  EXPECT_TRUE(window->PlateEdit()->text().isEmpty());
}

// The first click selects row 0 and recalls 京 (index 1). The second click, below the rows, must
// drop that selection, reset the inputs to 0 and empty, and keep both rows.
TEST(Recall, AClickBelowTheRowsClearsTheSelectionFirst) {
  auto window = OpenWindow();
  AddRows(*window, {{u8"京", u8"A12345"}, {u8"川", u8"B67890"}});
  QTest::mouseClick(window->History()->viewport(), Qt::LeftButton, {}, CentreOfRow(*window, 0));
  ASSERT_EQ(window->ProvinceCombo()->currentIndex(), 1);
  QTest::mouseClick(window->History()->viewport(), Qt::LeftButton, {}, BelowTheRows(*window));
  EXPECT_TRUE(window->History()->selectedItems().isEmpty());
  EXPECT_EQ(window->ProvinceCombo()->currentIndex(), 0);
  EXPECT_TRUE(window->PlateEdit()->text().isEmpty());
  EXPECT_EQ(window->History()->topLevelItemCount(), 2);
}

// The inputs are retyped before each click, so the second click must really recall again rather
// than pass by leaving the earlier values in place.
TEST(Recall, ClickingTheSameRowTwiceGivesTheSameInputs) {
  auto window = OpenWindow();
  AddRows(*window, {{u8"京", u8"A12345"}});
  for (int i = 0; i < 2; ++i) {
    TypeInputs(*window, 7, u8"other");
    QTest::mouseClick(window->History()->viewport(), Qt::LeftButton, {}, CentreOfRow(*window, 0));
    EXPECT_EQ(window->ProvinceCombo()->currentIndex(), 1);
    EXPECT_EQ(window->PlateEdit()->text(), QString("A12345"));
  }
  EXPECT_EQ(window->History()->topLevelItemCount(), 1);
}

// A right click on row 1, Down and Up moving the current row, and a left click on a result row
// must each leave index 5 and "typed" untouched.
TEST(Recall, RightClicksKeysAndTheResultListRecallNothing) {
  auto window = OpenWindow();
  AddRows(*window, {{u8"京", u8"A12345"}, {u8"川", u8"B67890"}});
  window->Results()->addTopLevelItem(
      new QTreeWidgetItem(QStringList{Shown(u8"京A12345 共有 3 条违章")}));
  TypeInputs(*window, 5, u8"typed");

  QTest::mouseClick(window->History()->viewport(), Qt::RightButton, {}, CentreOfRow(*window, 1));
  // Key clicks go to the focused widget, so the list takes the focus before Down and Up.
  window->History()->setFocus();
  QTest::keyClick(window->History(), Qt::Key_Down);
  QTest::keyClick(window->History(), Qt::Key_Up);
  const QPoint result =
      window->Results()->visualItemRect(window->Results()->topLevelItem(0)).center();
  QTest::mouseClick(window->Results()->viewport(), Qt::LeftButton, {}, result);

  EXPECT_EQ(window->ProvinceCombo()->currentIndex(), 5);
  EXPECT_EQ(window->PlateEdit()->text(), QString("typed"));
}

}  // namespace
}  // namespace vq::test
