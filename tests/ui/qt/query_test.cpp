// The query wiring of the Qt window: the button starts a worker, the rate limit shows Qt's box,
// and closing the window silences the workers that still wait. What each answer shows is the
// shared worker's, tested without a toolkit in tests/ui/core.
#include <gtest/gtest.h>

#include <QMessageBox>
#include <QPushButton>

#include <vector>

#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/support/query_counter.h"
#include "tests/ui/qt/window_test_support.h"

namespace vq::test {
namespace {

class Query : public ::testing::Test {
 protected:
  MainWindowSetup WindowSetup() {
    MainWindowSetup setup = TestWindowSetup(server_.Endpoint());
    queries_.HookInto(setup);
    return setup;
  }
  // Sets the inputs and clicks 按钮1. The worker reads the inputs when this thread next runs its
  // events, so a test waits for the form before it changes them again.
  void Ask(int province, const char* plate) {
    window_->ProvinceCombo()->setCurrentIndex(province);
    window_->PlateEdit()->setText(plate);
    QTest::mouseClick(window_->QueryButton(), Qt::LeftButton);
  }
  // The worker needs this thread to read the inputs before it sends anything, so the event loop
  // keeps running while the forms are awaited.
  bool WaitForForms(std::size_t count) {
    return RunUntil([&] { return server_.RequestCount() >= count; });
  }
  static std::vector<QMessageBox*> Boxes() {
    std::vector<QMessageBox*> boxes;
    for (QWidget* top : QApplication::topLevelWidgets()) {
      if (auto* box = qobject_cast<QMessageBox*>(top); box != nullptr && box->isVisible()) {
        boxes.push_back(box);
      }
    }
    return boxes;
  }

  LoopbackServer server_{ByPlate};
  QueryCounter queries_;
  std::unique_ptr<MainWindow> window_ = OpenWindow(WindowSetup());
};

TEST_F(Query, TheButtonSendsTheInputsAndTheAnswerReachesBothLists) {
  Ask(1, "A12343");
  ASSERT_TRUE(RunUntil([&] { return queries_.Ended() == 1; }));
  ASSERT_EQ(window_->Results()->topLevelItemCount(), 1);
  EXPECT_EQ(window_->Results()->topLevelItem(0)->text(0), Shown(u8"京A12343 共有 3 条违章"));
  ASSERT_EQ(window_->History()->topLevelItemCount(), 1);
  EXPECT_EQ(window_->History()->topLevelItem(0)->text(0), Shown(u8"京"));
  EXPECT_EQ(window_->History()->topLevelItem(0)->text(1), QString("A12343"));
  ASSERT_EQ(server_.RequestCount(), 1u);
  EXPECT_EQ(FormField(server_.Bodies()[0], "provice"), "%BE%A9");
  EXPECT_EQ(FormField(server_.Bodies()[0], "txtVehicleNo"), "A12343");
  EXPECT_TRUE(window_->History()->selectedItems().isEmpty()) << "a new row is not selected";
}

TEST_F(Query, TheRateLimitShowsItsOwnModelessBoxPerQueryAndChangesNoList) {
  Ask(30, "R1");
  ASSERT_TRUE(WaitForForms(1));
  Ask(30, "R2");
  ASSERT_TRUE(RunUntil([&] { return Boxes().size() == 2; }));
  for (QMessageBox* box : Boxes()) {
    EXPECT_EQ(box->text(), Shown(u8"请于 30 秒之后再次查询！"));
    EXPECT_EQ(box->windowTitle(), Shown(u8"提示"));
    EXPECT_EQ(box->icon(), QMessageBox::NoIcon);
    EXPECT_EQ(box->standardButtons(), QMessageBox::Ok);
    EXPECT_EQ(box->windowModality(), Qt::NonModal);
    EXPECT_EQ(box->parentWidget(), nullptr);
  }
  EXPECT_EQ(QApplication::activeModalWidget(), nullptr) << "the window stays usable";
  Ask(1, "A3");  // and does: another query goes through while the boxes are open
  ASSERT_TRUE(RunUntil([&] { return queries_.Ended() == 1; }));
  EXPECT_EQ(window_->Results()->topLevelItemCount(), 1);
  EXPECT_EQ(window_->Results()->topLevelItem(0)->text(0), Shown(u8"京A3 共有 3 条违章"));
  for (QMessageBox* box : Boxes()) box->button(QMessageBox::Ok)->click();
  ASSERT_TRUE(RunUntil([&] { return queries_.Ended() == 3; })) << "closing a box ends its worker";
  EXPECT_TRUE(Boxes().empty());
  EXPECT_EQ(window_->Results()->topLevelItemCount(), 1);
  EXPECT_EQ(window_->History()->topLevelItemCount(), 1);
}

TEST_F(Query, ClosingTheWindowWhileQueriesWaitShowsNoneOfTheirResults) {
  Ask(1, "H1");
  ASSERT_TRUE(WaitForForms(1));
  Ask(1, "R2");
  ASSERT_TRUE(WaitForForms(2));
  Ask(1, "H3");
  ASSERT_TRUE(WaitForForms(3));
  ASSERT_TRUE(RunUntil([&] { return Boxes().size() == 1; }));
  bool torn_down = false;
  window_->SetOnTornDown([&] { torn_down = true; });
  window_->close();  // returns without waiting for any worker
  EXPECT_TRUE(torn_down);
  server_.Let("H1");
  server_.Let("H3");
  // The box's worker ends with the window; the two others once their answers have come.
  ASSERT_TRUE(RunUntil([&] { return queries_.Ended() == 3; }));
  EXPECT_EQ(window_->Results()->topLevelItemCount(), 0);
  EXPECT_EQ(window_->History()->topLevelItemCount(), 0);
  for (QMessageBox* box : Boxes()) box->close();
  EXPECT_TRUE(RunUntil([&] { return Boxes().empty(); }));
}

}  // namespace
}  // namespace vq::test
