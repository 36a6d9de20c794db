// The province box's dropped list, opened with the mouse on the real window: it stays within the
// 160 pixels the box is created with and scrolls for the rows that do not fit.
#include <gtest/gtest.h>

#include <QAbstractItemView>
#include <QComboBox>
#include <QScrollBar>

#include "tests/ui/qt/dressed_window.h"
#include "ui/main_window_layout.h"

namespace vq::test {
namespace {

TEST(DroppedList, EndsWithinTheBoxsCreatedHeightBelowTheBoxAndScrolls) {
  SCOPED_TRACE(kDressed ? "with the skin" : "without the skin");
  auto window = OpenDressedWindow();
  QComboBox* combo = window->ProvinceCombo();
  QWidget* dropped = combo->view()->window();
  QTest::mouseClick(combo, Qt::LeftButton);
  ASSERT_TRUE(RunUntil([&] { return dropped->isVisible(); }));

  const int box_top = combo->mapToGlobal(QPoint(0, 0)).y();
  const QRect at = dropped->geometry();
  // Qt lays the list over the box's bottom line, as the system's own list meets the box there.
  EXPECT_GE(at.top(), combo->mapToGlobal(combo->rect().bottomLeft()).y()) << "drops below the box";
  EXPECT_LE(at.bottom() + 1 - box_top, kProvinceComboCreatedHeight);
  const QScrollBar* scroll = combo->view()->verticalScrollBar();
  EXPECT_TRUE(scroll->isVisible());
  EXPECT_GT(scroll->maximum(), 0) << "the rows that do not fit are scrolled to";

  // The last province can be reached and chosen from the bounded list.
  QTest::keyClick(combo->view(), Qt::Key_End);
  const QRect last = combo->view()->visualRect(combo->model()->index(30, 0));
  EXPECT_TRUE(combo->view()->viewport()->rect().contains(last)) << "scrolled into view";
  QTest::keyClick(combo->view(), Qt::Key_Return);
  ASSERT_TRUE(RunUntil([&] { return !dropped->isVisible(); }));
  EXPECT_EQ(combo->currentIndex(), 30);
}

}  // namespace
}  // namespace vq::test
