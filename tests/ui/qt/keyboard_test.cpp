// Focus order, Tab and Shift+Tab, Esc, Enter and the space bar.
#include <gtest/gtest.h>

#include <vector>

#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/support/query_counter.h"
#include "tests/ui/qt/window_test_support.h"

namespace vq::test {
namespace {

// The expected Tab order starts at the query button, where the focus begins. The Esc test indexes
// this list for i from 0 to 4, so it must keep these five entries.
std::vector<QWidget*> FocusOrder(const MainWindow& window) {
  return {window.QueryButton(), window.ProvinceCombo(), window.PlateEdit(), window.History(),
          window.Results()};
}

TEST(Keyboard, FocusStartsOnTheQueryButton) {
  auto window = OpenWindow();
  EXPECT_EQ(QApplication::focusWidget(), window->QueryButton());
}

TEST(Keyboard, TabAndShiftTabWalkTheFocusOrderAndWrap) {
  auto window = OpenWindow();
  const std::vector<QWidget*> order = FocusOrder(*window);
  struct Walk {
    const char* name;
    Qt::Key key;
    int step;
  };
  // Tab moves one step forward through the order and Shift+Tab (Qt::Key_Backtab) one step back.
  for (const Walk& walk : {Walk{"Tab", Qt::Key_Tab, 1}, Walk{"Shift+Tab", Qt::Key_Backtab, -1}}) {
    SCOPED_TRACE(walk.name);
    // Each walk restarts at index 0, the button, so both directions begin from the same known
    // place.
    window->QueryButton()->setFocus();
    int at = 0;
    // Twice round, so the wrap in both directions is seen.
    for (int i = 0; i < 2 * static_cast<int>(order.size()); ++i) {
      // Keys go to whatever holds the focus now, as a real key press would.
      QTest::keyClick(QApplication::focusWidget(), walk.key);
      // Adding the size before the modulo keeps the index non-negative on a backward step: from 0
      // with step -1, (0 - 1 + 5) % 5 = 4, which is Results.
      at = (at + walk.step + static_cast<int>(order.size())) % static_cast<int>(order.size());
      ASSERT_EQ(QApplication::focusWidget(), order[static_cast<size_t>(at)]) << "step " << i;
    }
  }
}

// The disabled box and the hidden history list are both passed over: Tab goes from the button to
// the plate edit and on to Results, and Shift+Tab comes back to the edit.
TEST(Keyboard, TabSkipsHiddenAndDisabledControls) {
  auto window = OpenWindow();
  window->ProvinceCombo()->setEnabled(false);
  window->History()->hide();
  window->QueryButton()->setFocus();
  QTest::keyClick(window->QueryButton(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->PlateEdit());
  QTest::keyClick(window->PlateEdit(), Qt::Key_Tab);
  EXPECT_EQ(QApplication::focusWidget(), window->Results());
  QTest::keyClick(window->Results(), Qt::Key_Backtab);
  EXPECT_EQ(QApplication::focusWidget(), window->PlateEdit());
}

// The focus that PlateEdit held before another window was activated must return to it once the
// main window is active again.
TEST(Keyboard, FocusComesBackAfterReactivation) {
  auto window = OpenWindow();
  window->PlateEdit()->setFocus();
  QWidget other;
  other.show();
  QApplication::setActiveWindow(&other);
  ASSERT_TRUE(QTest::qWaitForWindowActive(&other));
  QApplication::setActiveWindow(window.get());
  ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
  EXPECT_EQ(QApplication::focusWidget(), window->PlateEdit());
}

// Esc tears the window down, so each pass opens a fresh window. Afterwards the operations answer
// the empty value, which is -1 for the selection.
TEST(Keyboard, EscClosesTheWindowFromEveryControl) {
  for (int i = 0; i < 5; ++i) {
    auto window = OpenWindow();
    QWidget* control = FocusOrder(*window)[static_cast<size_t>(i)];
    SCOPED_TRACE(control->metaObject()->className());
    control->setFocus();
    bool torn_down = false;
    window->SetOnTornDown([&] { torn_down = true; });
    QTest::keyClick(control, Qt::Key_Escape);
    EXPECT_TRUE(torn_down);
    EXPECT_FALSE(window->isVisible());
    EXPECT_EQ(window->Ops()->ProvinceSelection(), -1) << "the window is gone for the operations";
  }
}

// Return in the edit, and Return or Enter on the button, start nothing. Only Space on the button
// starts a query, counted by the hook added to the setup before the window opens.
TEST(Keyboard, EnterStartsNothingAndTheSpaceBarOnTheButtonStartsAQuery) {
  LoopbackServer server(ByPlate);
  QueryCounter queries;
  MainWindowSetup setup = TestWindowSetup(server.Endpoint());
  queries.HookInto(setup);
  auto window = OpenWindow(std::move(setup));
  window->PlateEdit()->setText("A12345");
  // A key's handling, and the start of any query it causes, are over when keyClick returns.
  QTest::keyClick(window->PlateEdit(), Qt::Key_Return);
  window->QueryButton()->setFocus();
  QTest::keyClick(window->QueryButton(), Qt::Key_Return);
  QTest::keyClick(window->QueryButton(), Qt::Key_Enter);
  EXPECT_EQ(QApplication::focusWidget(), window->QueryButton()) << "Enter moves no focus";
  EXPECT_EQ(queries.Started(), 0);
  QTest::keyClick(window->QueryButton(), Qt::Key_Space);
  EXPECT_EQ(queries.Started(), 1);
  // The events keep running until the query ends; then exactly one request has reached the server
  // and one result row is shown.
  ASSERT_TRUE(RunUntil([&] { return queries.Ended() == 1; }));
  EXPECT_EQ(server.RequestCount(), 1u);
  EXPECT_EQ(window->Results()->topLevelItemCount(), 1);
}

}  // namespace
}  // namespace vq::test
