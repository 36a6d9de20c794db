// The ten operations over the real controls: clamping, texts, threads, and a window that is gone.
#include <gtest/gtest.h>

#include <future>
#include <thread>

#include "tests/ui/qt/window_test_support.h"

namespace vq::test {
namespace {

// Runs `call` on a thread of its own while this (the window's) thread keeps its events going.
template <typename Call>
auto FromWorker(Call call) {
  // The worker runs on its own thread while RunUntil keeps this thread's events going, so any call
  // the worker hands to the window thread can run. get() returns the call's result or rethrows
  // what it threw.
  auto result = std::async(std::launch::async, call);
  EXPECT_TRUE(RunUntil(
      [&] { return result.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  return result.get();
}

// Indices inside 0..30 are kept, anything above 30 becomes 30 (the last item), and any negative
// becomes -1. The combo's currentIndex must agree with every case.
TEST(Operations, SetProvinceSelectionClampsToTheItems) {
  auto window = OpenWindow();
  MainWindowOps& ops = *window->Ops();
  struct Case {
    int set;
    int selected;
  };
  for (const Case& c : {Case{5, 5}, Case{30, 30}, Case{31, 30}, Case{1000, 30}, Case{0, 0},
                        Case{-1, -1}, Case{-7, -1}}) {
    SCOPED_TRACE(c.set);
    ops.SetProvinceSelection(c.set);
    EXPECT_EQ(ops.ProvinceSelection(), c.selected);
    EXPECT_EQ(window->ProvinceCombo()->currentIndex(), c.selected);
  }
  // The last case leaves -1, so the box shows no item text.
  EXPECT_TRUE(window->ProvinceCombo()->currentText().isEmpty()) << "no item shown";
}

// Items run from 0 to 30; both neighbours outside that range, 31 and -1, give an empty Text.
TEST(Operations, ProvinceItemTextIsEmptyOutsideTheItems) {
  auto window = OpenWindow();
  MainWindowOps& ops = *window->Ops();
  EXPECT_EQ(ops.ProvinceItemText(0), Gbk(u8"津"));
  EXPECT_EQ(ops.ProvinceItemText(1), Gbk(u8"京"));
  EXPECT_EQ(ops.ProvinceItemText(30), Gbk(u8"川"));
  EXPECT_EQ(ops.ProvinceItemText(31), Text());
  EXPECT_EQ(ops.ProvinceItemText(-1), Text());
}

// Text holds GBK bytes: SetPlateText turns them into the edit's string and PlateText turns them
// back. A character code page 936 lacks comes back as a single '?', the emoji included although it
// takes two QString units, which gives "A?1?".
TEST(Operations, PlateTextRoundTripsAndUnheldCharactersComeBackAsQuestionMarks) {
  auto window = OpenWindow();
  MainWindowOps& ops = *window->Ops();
  ops.SetPlateText(Gbk(u8"京A12345"));
  EXPECT_EQ(window->PlateEdit()->text(), Shown(u8"京A12345"));
  EXPECT_EQ(ops.PlateText(), Gbk(u8"京A12345"));
  // Typed by the user: characters code page 936 has no place for.
  window->PlateEdit()->setText(Shown(u8"Aก1😀"));
  EXPECT_EQ(ops.PlateText(), Text("A?1?"));
  // An empty Text clears the edit entirely.
  ops.SetPlateText(Text());
  EXPECT_TRUE(window->PlateEdit()->text().isEmpty());
}

// Each append returns the new row's index, 0 then 1. A cell outside the two rows or two columns is
// ignored when set and reads as empty. Appending selects nothing, but a selection made on the
// widget does show through SelectedHistoryRow.
TEST(Operations, ListsAppendRowsWithoutSelectingThemAndIgnoreMissingCells) {
  auto window = OpenWindow();
  MainWindowOps& ops = *window->Ops();
  EXPECT_EQ(ops.SelectedHistoryRow(), -1);
  EXPECT_EQ(ops.HistoryCellText(-1, 0), Text());
  EXPECT_EQ(ops.AppendResultItem(Gbk(u8"京A1 共有 1 条违章")), 0);
  EXPECT_EQ(ops.AppendResultItem(Gbk(u8"京A2 共有 2 条违章")), 1);
  EXPECT_EQ(window->Results()->topLevelItem(1)->text(0), Shown(u8"京A2 共有 2 条违章"));
  EXPECT_EQ(ops.AppendHistoryRow(), 0);
  EXPECT_EQ(ops.AppendHistoryRow(), 1);
  ops.SetHistoryCell(1, 0, Gbk(u8"川"));
  ops.SetHistoryCell(1, 1, Text("B67890"));
  // Each pair steps just past one edge: row 2 when only rows 0 and 1 exist, row -1, column 2 or
  // column -1.
  for (const auto& [row, column] : {std::pair{2, 0}, {-1, 0}, {0, 2}, {0, -1}}) {
    ops.SetHistoryCell(row, column, Text("X"));
    EXPECT_EQ(ops.HistoryCellText(row, column), Text()) << row << "," << column;
  }
  EXPECT_EQ(ops.HistoryCellText(0, 0), Text());
  EXPECT_EQ(ops.HistoryCellText(1, 0), Gbk(u8"川"));
  EXPECT_EQ(ops.HistoryCellText(1, 1), Text("B67890"));
  EXPECT_EQ(window->History()->topLevelItemCount(), 2);
  EXPECT_TRUE(window->History()->selectedItems().isEmpty());
  EXPECT_TRUE(window->Results()->selectedItems().isEmpty());
  EXPECT_EQ(ops.SelectedHistoryRow(), -1);
  window->History()->topLevelItem(1)->setSelected(true);
  EXPECT_EQ(ops.SelectedHistoryRow(), 1);
}

// Every call in the lambda is made from a worker thread, yet the widgets show its effects once
// FromWorker returns.
TEST(Operations, CallsFromAWorkerThreadRunOnTheWindowThread) {
  auto window = OpenWindow();
  std::shared_ptr<MainWindowOps> ops = window->Ops();
  FromWorker([ops] {
    ops->SetProvinceSelection(30);
    ops->SetPlateText(Text("B67890"));
    const int row = ops->AppendHistoryRow();
    // Calls nest here: the selection read back (30) chooses the item whose text goes into column
    // 0.
    ops->SetHistoryCell(row, 0, ops->ProvinceItemText(ops->ProvinceSelection()));
    ops->SetHistoryCell(row, 1, ops->PlateText());
    return row;
  });
  EXPECT_EQ(window->ProvinceCombo()->currentIndex(), 30);
  ASSERT_EQ(window->History()->topLevelItemCount(), 1);
  EXPECT_EQ(window->History()->topLevelItem(0)->text(0), Shown(u8"川"));
  EXPECT_EQ(window->History()->topLevelItem(0)->text(1), QString("B67890"));
}

// After close, each getter answers its empty value (-1 or empty Text) and each setter changes
// nothing. This is checked on this thread and again from a worker.
TEST(Operations, AfterTheTeardownEveryOperationAnswersEmptyAndTouchesNothing) {
  auto window = OpenWindow();
  std::shared_ptr<MainWindowOps> ops = window->Ops();
  window->PlateEdit()->setText("A12345");
  window->close();
  const auto check = [&] {
    EXPECT_EQ(ops->ProvinceSelection(), -1);
    ops->SetProvinceSelection(3);
    EXPECT_EQ(ops->ProvinceItemText(0), Text());
    EXPECT_EQ(ops->PlateText(), Text());
    ops->SetPlateText(Text("X"));
    EXPECT_EQ(ops->AppendResultItem(Text("X")), -1);
    EXPECT_EQ(ops->AppendHistoryRow(), -1);
    ops->SetHistoryCell(0, 0, Text("X"));
    EXPECT_EQ(ops->SelectedHistoryRow(), -1);
    EXPECT_EQ(ops->HistoryCellText(0, 0), Text());
  };
  check();  // on the window's thread
  // From a worker, without this thread running its events: nothing may wait for it.
  auto worker = std::async(std::launch::async, check);
  // The worker must finish within ten seconds even though this thread runs no events, so no
  // operation may wait for the window thread.
  EXPECT_EQ(worker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  // The widgets still hold what they had before the close: index 0, the typed plate, and both
  // lists empty.
  EXPECT_EQ(window->ProvinceCombo()->currentIndex(), 0);
  EXPECT_EQ(window->PlateEdit()->text(), QString("A12345"));
  EXPECT_EQ(window->Results()->topLevelItemCount(), 0);
  EXPECT_EQ(window->History()->topLevelItemCount(), 0);
  // The operations outlive the window itself.
  window.reset();
  EXPECT_EQ(ops->PlateText(), Text());
}

TEST(Operations, ACallWaitingInTheQueueIsReleasedWhenTheWindowGoes) {
  auto window = OpenWindow();
  std::shared_ptr<MainWindowOps> ops = window->Ops();
  window->PlateEdit()->setText("A12345");
  // This thread runs no events now, so the worker's call stays queued until the close.
  auto worker = std::async(std::launch::async, [ops] { return ops->PlateText(); });
  // This thread runs no events, so the worker's call stays queued; the 200 ms timeout shows that
  // it is waiting.
  EXPECT_EQ(worker.wait_for(std::chrono::milliseconds(200)), std::future_status::timeout)
      << "the call waits for the window's thread";
  window->close();
  // Closing the window releases the waiting call with an empty Text.
  ASSERT_EQ(worker.wait_for(std::chrono::seconds(10)), std::future_status::ready);
  EXPECT_EQ(worker.get(), Text());
  QCoreApplication::sendPostedEvents();  // the queued call runs now and must find the window gone
  // The queued call that ran in sendPostedEvents found the window gone and left the edit's text
  // unchanged.
  EXPECT_EQ(window->PlateEdit()->text(), QString("A12345"));
}

}  // namespace
}  // namespace vq::test
