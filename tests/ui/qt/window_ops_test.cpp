// The operations over the Qt window's controls: the shared contract, then what only Qt has (its
// text conversion, the queued call of a worker, a closed window that still exists).
#include <gtest/gtest.h>

#include <future>

#include "tests/ui/contract/window_ops_contract.h"
#include "tests/ui/qt/window_test_support.h"

namespace vq::test {
namespace {

// Adapts the Qt window to the shared contract. Its readers take the state straight from the
// widgets and turn shown QStrings into GBK Text, and its actions run directly on the test's
// thread.
class QtWindowUnderTest final : public WindowUnderTest {
 public:
  std::shared_ptr<MainWindowOps> Ops() const override { return ops_; }

  int ShownProvince() override { return window_->ProvinceCombo()->currentIndex(); }
  Text ShownPlate() override { return ToGbk(window_->PlateEdit()->text()); }
  int ResultRows() override { return window_->Results()->topLevelItemCount(); }
  Text ShownResult(int row) override { return CellOf(window_->Results(), row, 0); }
  int HistoryRows() override { return window_->History()->topLevelItemCount(); }
  Text ShownHistoryCell(int row, int column) override {
    return CellOf(window_->History(), row, column);
  }
  int SelectedRows() override {
    // Selected rows are counted over both lists together.
    return static_cast<int>(window_->History()->selectedItems().size() +
                            window_->Results()->selectedItems().size());
  }
  void SelectHistoryRow(int row) override {
    window_->History()->topLevelItem(row)->setSelected(true);
  }
  // Work runs at once on the caller's thread, which is the thread running the Qt event loop in
  // these tests.
  void OnWindowThread(const std::function<void()>& work) override { work(); }
  bool RunUntil(const std::function<bool()>& done) override { return test::RunUntil(done); }
  // The window is closed before it is deleted. ops_ stays alive, so contract tests can still call
  // the operations after the window is gone.
  void Destroy() override {
    window_->close();
    window_.reset();
  }

 private:
  // Converts the text shown as a QString to UTF-8, then to GBK.
  static Text ToGbk(const QString& shown) { return Utf8ToGbk(shown.toUtf8().toStdString()); }
  // A missing row gives an empty Text instead of dereferencing a null item.
  static Text CellOf(const QTreeWidget* list, int row, int column) {
    const QTreeWidgetItem* item = list->topLevelItem(row);
    return item == nullptr ? Text() : ToGbk(item->text(column));
  }

  std::unique_ptr<MainWindow> window_ = OpenWindow();
  // Declared after window_, so it is initialised from a window that already exists.
  std::shared_ptr<MainWindowOps> ops_ = window_->Ops();
};

std::unique_ptr<WindowUnderTest> MakeQtWindow() {
  return std::make_unique<QtWindowUnderTest>();
}

// Runs every WindowOpsContract test against a Qt window made by MakeQtWindow.
INSTANTIATE_TEST_SUITE_P(Qt, WindowOpsContract, ::testing::Values(&MakeQtWindow));

TEST(QtWindowOps, CharactersCodePage936CannotHoldComeBackAsQuestionMarks) {
  auto window = OpenWindow();
  // ก and 😀 have no code page 936 form, so each becomes one "?". The emoji gives a single "?" even
  // though it is two UTF-16 units, which makes the result A?1?.
  window->PlateEdit()->setText(Shown(u8"Aก1😀"));  // typed by the user
  EXPECT_EQ(window->Ops()->PlateText(), Text("A?1?"));
}

// After close, setters change nothing and the appenders return -1. The widgets keep their state:
// index 0, A12345 and no rows.
TEST(QtWindowOps, AfterTheTeardownTheControlsOfTheClosedWindowStayAsTheyWere) {
  auto window = OpenWindow();
  std::shared_ptr<MainWindowOps> ops = window->Ops();
  window->PlateEdit()->setText("A12345");
  window->close();
  ops->SetProvinceSelection(3);
  ops->SetPlateText(Text("X"));
  EXPECT_EQ(ops->AppendResultItem(Text("X")), -1);
  EXPECT_EQ(ops->AppendHistoryRow(), -1);
  EXPECT_EQ(window->ProvinceCombo()->currentIndex(), 0);
  EXPECT_EQ(window->PlateEdit()->text(), QString("A12345"));
  EXPECT_EQ(window->Results()->topLevelItemCount(), 0);
  EXPECT_EQ(window->History()->topLevelItemCount(), 0);
}

TEST(QtWindowOps, ACallWaitingInTheQueueIsReleasedWhenTheWindowGoes) {
  auto window = OpenWindow();
  std::shared_ptr<MainWindowOps> ops = window->Ops();
  window->PlateEdit()->setText("A12345");
  // This thread runs no events now, so the worker's call stays queued until the close.
  auto worker = std::async(std::launch::async, [ops] { return ops->PlateText(); });
  EXPECT_EQ(worker.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "the call waits for the window's thread";
  window->close();
  // Closing the window releases the waiting worker, which then receives an empty Text instead of
  // A12345.
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(worker.get(), Text());
  QCoreApplication::sendPostedEvents();  // the queued call runs now and must find the window gone
  // The call that was queued before the close must leave the edit's text unchanged.
  EXPECT_EQ(window->PlateEdit()->text(), QString("A12345"));
}

}  // namespace
}  // namespace vq::test
