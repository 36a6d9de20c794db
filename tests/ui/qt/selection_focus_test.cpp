// What the two lists draw for their selection, as pixels on the screen: the selected row looks
// selected while its list has the focus, and exactly like an unselected row once it has gone.
#include <gtest/gtest.h>

#include <QImage>
#include <QPixmap>

#include <functional>
#include <vector>

#include "tests/ui/qt/dressed_window.h"

namespace vq::test {
namespace {

// The second row: under a skin with alternating rows, the one drawn in the other colour.
constexpr int kRow = 1;

QImage RowPicture(ReportList* list) {
  const QRect row = list->visualItemRect(list->topLevelItem(kRow));
  return list->viewport()->grab(row).toImage();
}

// How many pixels of two pictures of the same size differ; all of them when the sizes differ.
qsizetype DifferingPixels(const QImage& a, const QImage& b) {
  if (a.size() != b.size()) return qsizetype(a.width()) * a.height() + 1;
  qsizetype differing = 0;
  for (int y = 0; y < a.height(); ++y) {
    for (int x = 0; x < a.width(); ++x) differing += a.pixel(x, y) != b.pixel(x, y) ? 1 : 0;
  }
  return differing;
}

void Focus(QWidget* control) {
  control->setFocus(Qt::TabFocusReason);
  ASSERT_TRUE(RunUntil([&] { return control->hasFocus(); }));
}

struct ListCase {
  const char* name;
  std::function<ReportList*(MainWindow&)> list;
  std::function<void(MainWindowOps&)> add_row;
};

TEST(SelectionOnScreen, ShowsOnlyWhileItsListHasTheFocus) {
  SCOPED_TRACE(kDressed ? "with the skin" : "without the skin");
  const std::vector<ListCase> lists = {
      {"超级列表框1", [](MainWindow& w) -> ReportList* { return w.History(); },
       [](MainWindowOps& ops) {
         const int row = ops.AppendHistoryRow();
         ops.SetHistoryCell(row, 0, Gbk(u8"京"));
         ops.SetHistoryCell(row, 1, Gbk(u8"A12345"));
       }},
      {"超级列表框2", [](MainWindow& w) -> ReportList* { return w.Results(); },
       [](MainWindowOps& ops) { ops.AppendResultItem(Gbk(u8"京A12345 共有 3 条违章")); }},
  };
  for (const ListCase& c : lists) {
    SCOPED_TRACE(c.name);
    auto window = OpenDressedWindow();
    ReportList* list = c.list(*window);
    c.add_row(*window->Ops());
    c.add_row(*window->Ops());
    ASSERT_TRUE(RunUntil([&] { return list->topLevelItemCount() == 2; }));
    const QImage unselected = RowPicture(list);

    const QPoint on_row = list->visualItemRect(list->topLevelItem(kRow)).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, on_row);
    ASSERT_TRUE(list->topLevelItem(kRow)->isSelected());
    ASSERT_TRUE(list->hasFocus());
    EXPECT_GT(DifferingPixels(RowPicture(list), unselected), 0) << "selected, with the focus";

    const std::vector<std::pair<const char*, QWidget*>> elsewhere = {
        {"超级列表框2", window->Results()},
        {"超级列表框1", window->History()},
        {"组合框1", window->ProvinceCombo()},
        {"编辑框1", window->PlateEdit()},
        {"按钮1", window->QueryButton()}};
    for (const auto& [name, control] : elsewhere) {
      if (control == list) continue;
      SCOPED_TRACE(name);
      Focus(control);
      EXPECT_TRUE(list->topLevelItem(kRow)->isSelected());
      EXPECT_EQ(DifferingPixels(RowPicture(list), unselected), 0) << "the focus is elsewhere";
    }
  }
}

}  // namespace
}  // namespace vq::test
