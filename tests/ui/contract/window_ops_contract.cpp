/*
 * Defines the fixture and the parameterised tests that every MainWindowOps implementation must
 * pass. SetUp builds a fresh window from the factory given as the test parameter and takes its
 * operations, and TearDown destroys the window. Each test drives the window through ops_ and
 * checks the outcome twice: through ops_ and through the WindowUnderTest readers, which look at
 * the controls directly. The last two tests require that calls from another thread run on the
 * window's thread while the caller waits, and that calls made after Destroy return empty values at
 * once.
 */
#include "tests/ui/contract/window_ops_contract.h"

#include <future>
#include <string>
#include <vector>

namespace vq::test {
namespace {

// GBK bytes written as escapes, so that the suite means the same in a program compiled with the
// GBK execution character set and in one compiled without it.
const Text kJin("\xBD\xF2");    // 津
const Text kJing("\xBE\xA9");   // 京
const Text kChuan("\xB4\xA8");  // 川
// A plate that starts with a two-byte character, so a round trip through the plate box must keep
// both the double-byte and the ASCII part.
const Text kPlate(
    "\xBE\xA9"
    "A12345");
const Text kFirstResult(
    "\xBE\xA9"
    "A1 \xB9\xB2\xD3\xD0 1 \xCC\xF5\xCE\xA5\xD5\xC2");  // 京A1 共有 1 条违章

// How long a call from another thread may take once the window is gone. Reaching this limit means
// some operation blocked on a window thread that nothing is serving.
constexpr auto kPatience = std::chrono::seconds(10);

}  // namespace

// Each call to the factory makes a new window, so no state carries from one test to the next. The
// assertion ends SetUp before Ops() could be called through a null pointer.
void WindowOpsContract::SetUp() {
  window_ = GetParam()();
  ASSERT_NE(window_, nullptr);
  ops_ = window_->Ops();
}

// Only the window is released here. ops_ is shared and may still be held by a lambda that captured
// it.
void WindowOpsContract::TearDown() {
  window_.reset();
}

// The province list has items 0 to 30. Any selection above 30 is clamped to 30 and any negative
// value becomes -1, meaning none. For example, setting 1000 reads back 30 and setting -7 reads
// back -1.
TEST_P(WindowOpsContract, SetProvinceSelectionClampsToTheItems) {
  struct Case {
    int set;
    int selected;
  };
  for (const Case c : {Case{5, 5}, Case{30, 30}, Case{31, 30}, Case{1000, 30}, Case{0, 0},
                       Case{-1, -1}, Case{-7, -1}}) {
    SCOPED_TRACE(c.set);
    // Reading the value both through ops_ and from the control shows that the setter reached the
    // control, not only a stored value.
    ops_->SetProvinceSelection(c.set);
    EXPECT_EQ(ops_->ProvinceSelection(), c.selected);
    EXPECT_EQ(window_->ShownProvince(), c.selected);
  }
}

// Indices 0, 1 and 30 are the first, second and last items. 31 and -1 lie outside the list and
// give empty Text.
TEST_P(WindowOpsContract, ProvinceItemTextIsGbkInsideTheItemsAndEmptyOutside) {
  struct Case {
    int index;
    Text text;
  };
  for (const Case& c :
       {Case{0, kJin}, Case{1, kJing}, Case{30, kChuan}, Case{31, Text()}, Case{-1, Text()}}) {
    EXPECT_EQ(ops_->ProvinceItemText(c.index), c.text) << c.index;
  }
}

// Setting empty text must clear the box, so the empty value is a real write here, not a no-op.
TEST_P(WindowOpsContract, PlateTextIsWhatTheBoxShows) {
  ops_->SetPlateText(kPlate);
  EXPECT_EQ(window_->ShownPlate(), kPlate);
  EXPECT_EQ(ops_->PlateText(), kPlate);
  ops_->SetPlateText(Text());
  EXPECT_EQ(window_->ShownPlate(), Text());
  EXPECT_EQ(ops_->PlateText(), Text());
}

// Each append returns the new row's zero-based index. A new history row has empty cells, and
// neither kind of append selects its row, so SelectedHistoryRow stays -1.
TEST_P(WindowOpsContract, AppendedRowsComeLastAndAreNotSelected) {
  EXPECT_EQ(ops_->AppendResultItem(kFirstResult), 0);
  EXPECT_EQ(ops_->AppendResultItem(Text("second")), 1);
  EXPECT_EQ(window_->ResultRows(), 2);
  EXPECT_EQ(window_->ShownResult(0), kFirstResult);
  EXPECT_EQ(window_->ShownResult(1), Text("second"));
  EXPECT_EQ(ops_->AppendHistoryRow(), 0);
  EXPECT_EQ(ops_->AppendHistoryRow(), 1);
  EXPECT_EQ(window_->HistoryRows(), 2);
  EXPECT_EQ(window_->ShownHistoryCell(1, 0), Text());
  EXPECT_EQ(window_->ShownHistoryCell(1, 1), Text());
  EXPECT_EQ(window_->SelectedRows(), 0);
  EXPECT_EQ(ops_->SelectedHistoryRow(), -1);
}

// Appending rows leaves the answer at -1. Only a selection made as the user makes it, through
// SelectHistoryRow, changes it.
TEST_P(WindowOpsContract, TheSelectedHistoryRowIsTheOneTheUserSelected) {
  EXPECT_EQ(ops_->SelectedHistoryRow(), -1);
  for (int i = 0; i < 3; ++i) ops_->AppendHistoryRow();
  EXPECT_EQ(ops_->SelectedHistoryRow(), -1);
  window_->SelectHistoryRow(2);
  EXPECT_EQ(ops_->SelectedHistoryRow(), 2);
}

// Row -1, row 1 of a one-row list, column 2 and column -1 all lie outside the list. Writes there
// are ignored and reads return empty Text, while the one real row keeps the two values written
// before the loop.
TEST_P(WindowOpsContract, HistoryCellsOutsideTheListAreEmptyAndUnchangeable) {
  EXPECT_EQ(ops_->HistoryCellText(-1, 0), Text());
  EXPECT_EQ(ops_->HistoryCellText(0, 0), Text());
  const int row = ops_->AppendHistoryRow();
  ops_->SetHistoryCell(row, 0, kJing);
  ops_->SetHistoryCell(row, 1, Text("A12345"));
  struct Case {
    int row, column;
  };
  for (const Case c : {Case{-1, 0}, Case{1, 0}, Case{0, 2}, Case{0, -1}, Case{7, 1}}) {
    ops_->SetHistoryCell(c.row, c.column, Text("X"));
    EXPECT_EQ(ops_->HistoryCellText(c.row, c.column), Text()) << c.row << "," << c.column;
  }
  EXPECT_EQ(window_->HistoryRows(), 1);
  EXPECT_EQ(ops_->HistoryCellText(0, 0), kJing);
  EXPECT_EQ(window_->ShownHistoryCell(0, 0), kJing);
  EXPECT_EQ(ops_->HistoryCellText(0, 1), Text("A12345"));
  EXPECT_EQ(window_->ShownHistoryCell(0, 1), Text("A12345"));
}

// Each length, on either side of 512 bytes and well beyond, is followed by a two-byte character.
// The cell must come back whole, final character included.
TEST_P(WindowOpsContract, ACellTextIsReadWholeHoweverLong) {
  const int row = ops_->AppendHistoryRow();
  for (const std::size_t length :
       {std::size_t{510}, std::size_t{511}, std::size_t{512}, std::size_t{2000}}) {
    const Text plate(std::string(length, 'Z') + std::string(kChuan.View()));
    ops_->SetHistoryCell(row, 1, plate);
    EXPECT_EQ(ops_->HistoryCellText(row, 1), plate) << length;
  }
}

// The worker calls ops_ from a thread of its own while the test thread serves the window's events
// through RunUntil until the future is ready. If an operation were never carried out on the window
// thread, the worker would not finish and RunUntil would return false. The cell is written with
// the item text of province 30, so it must read kChuan.
TEST_P(WindowOpsContract, CallsFromAnotherThreadAreCarriedOutWhileTheCallerWaits) {
  auto worker = std::async(std::launch::async, [ops = ops_] {
    ops->SetProvinceSelection(30);
    ops->SetPlateText(Text("B67890"));
    const int row = ops->AppendHistoryRow();
    ops->SetHistoryCell(row, 0, ops->ProvinceItemText(ops->ProvinceSelection()));
    ops->SetHistoryCell(row, 1, ops->PlateText());
    return row;
  });
  ASSERT_TRUE(window_->RunUntil(
      [&] { return worker.wait_for(std::chrono::seconds(0)) == std::future_status::ready; }));
  EXPECT_EQ(worker.get(), 0);
  EXPECT_EQ(window_->ShownProvince(), 30);
  EXPECT_EQ(window_->ShownPlate(), Text("B67890"));
  ASSERT_EQ(window_->HistoryRows(), 1);
  EXPECT_EQ(window_->ShownHistoryCell(0, 0), kChuan);
  EXPECT_EQ(window_->ShownHistoryCell(0, 1), Text("B67890"));
}

// After Destroy every read gives -1 or empty Text and every write does nothing. check runs once on
// the window thread, then on a separate thread while nothing serves the window's events. An
// operation that waited for the window thread there would hang, and wait_for would report a
// timeout after kPatience.
TEST_P(WindowOpsContract, OnceTheWindowIsGoneEveryOperationAnswersEmptyWithoutWaiting) {
  ops_->SetPlateText(Text("A1"));
  ops_->AppendHistoryRow();
  window_->Destroy();
  const auto check = [ops = ops_] {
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
  window_->OnWindowThread(check);
  // From another thread, while nobody handles the window thread's events: nothing may wait.
  auto worker = std::async(std::launch::async, check);
  EXPECT_EQ(worker.wait_for(kPatience), std::future_status::ready);
}

}  // namespace vq::test
