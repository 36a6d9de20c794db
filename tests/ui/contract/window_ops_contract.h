// The contract of MainWindowOps, written once and run against every window that implements it:
// the Qt window, the Win32 window and the toolkit-free stand-in. A test program instantiates the
// suite with a factory of its window:
//
//   INSTANTIATE_TEST_SUITE_P(Qt, WindowOpsContract, ::testing::Values(&MakeQtWindow));
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <memory>

#include "text/text.h"
#include "ui/main_window_ops.h"

namespace vq::test {

// A main window under test, as its test program drives it. Created, used and destroyed on the
// test's thread; only Ops() may be called from other threads.
class WindowUnderTest {
 public:
  virtual ~WindowUnderTest() = default;

  [[nodiscard]] virtual std::shared_ptr<MainWindowOps> Ops() const = 0;

  // What the controls show, read as the user sees them and converted to GBK independently of
  // the operations (Text() when there is no such row).
  [[nodiscard]] virtual int ShownProvince() = 0;
  [[nodiscard]] virtual Text ShownPlate() = 0;
  [[nodiscard]] virtual int ResultRows() = 0;
  [[nodiscard]] virtual Text ShownResult(int row) = 0;
  [[nodiscard]] virtual int HistoryRows() = 0;
  [[nodiscard]] virtual Text ShownHistoryCell(int row, int column) = 0;
  [[nodiscard]] virtual int SelectedRows() = 0;  // in both lists together

  // What the user does: selects row `row` of the history list (adding to the selection).
  virtual void SelectHistoryRow(int row) = 0;

  // Runs `work` on the window's thread and waits for it.
  virtual void OnWindowThread(const std::function<void()>& work) = 0;
  // Keeps the window's thread handling its events until `done()` holds, ten seconds at most;
  // whether it holds.
  virtual bool RunUntil(const std::function<bool()>& done) = 0;

  // The window goes as it does when the user closes it: its teardown runs and it is destroyed.
  // Ops() stays valid.
  virtual void Destroy() = 0;
};

using WindowFactory = std::unique_ptr<WindowUnderTest> (*)();

class WindowOpsContract : public ::testing::TestWithParam<WindowFactory> {
 protected:
  void SetUp() override;
  void TearDown() override;

  std::unique_ptr<WindowUnderTest> window_;
  std::shared_ptr<MainWindowOps> ops_;
};

}  // namespace vq::test
