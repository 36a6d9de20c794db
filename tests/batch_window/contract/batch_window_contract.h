// What a batch window does for its user, written once and run against every window of it: the Qt
// window and the Win32 window, each real, against the loopback service. A test program
// instantiates the suite with a factory of its window:
//
//   INSTANTIATE_TEST_SUITE_P(Qt, BatchWindowContract, ::testing::Values(&OpenQtWindow));
#pragma once

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch_window/batch_row.h"
#include "batch_window/batch_session.h"
#include "batch_window/batch_texts.h"
#include "tests/batch_window/counting_service.h"
#include "tests/support/test_files.h"
#include "text/text.h"

namespace vq::test {

// The 定时查询 dialog as it shows now.
struct ScheduleDialogShown {
  Text state;                 // 已定时：… / 尚未定时。
  Text said;                  // the answer to the last change
  bool ready = false;         // its buttons take input (no change under way)
  Text robot_address;         // the robot's address in its box
  bool secret_saved = false;  // the secret's box is empty and says 已保存
};
enum class ScheduleButton { kSave, kRemove, kClose };

// A batch window under test, as its test program drives it: made, used and destroyed on the
// test's thread, which is the window's thread.
class BatchWindowUnderTest {
 public:
  virtual ~BatchWindowUnderTest() = default;

  // What the window does; for waiting on it (a run going, the results still being read).
  [[nodiscard]] virtual const batch::BatchSession& Session() = 0;

  // What the user sees, read from the controls and converted to GBK independently of the
  // session's texts.
  [[nodiscard]] virtual Text Title() = 0;
  [[nodiscard]] virtual Text StatusLine() = 0;
  [[nodiscard]] virtual Text Summary() = 0;
  [[nodiscard]] virtual int ProgressValue() = 0;
  [[nodiscard]] virtual int ShownRows() = 0;
  [[nodiscard]] virtual Text Cell(int row, batch::Column column) = 0;
  [[nodiscard]] virtual bool Enabled(batch::Action action) = 0;
  [[nodiscard]] virtual Text ButtonText(batch::Action action) = 0;
  // The question over a list's bad lines, while it is shown: its whole text, lines included.
  // Empty when none is shown.
  [[nodiscard]] virtual Text ProblemsQuestionShown() = 0;
  // The newest notice shown (a file that cannot be used, nothing left to ask...): its text. Empty
  // when none is shown.
  [[nodiscard]] virtual Text NoticeShown() = 0;
  // Whether the question before closing during a run is shown.
  [[nodiscard]] virtual bool CloseQuestionShown() = 0;
  // Whether the window is still open (not closed by the user).
  [[nodiscard]] virtual bool IsOpen() = 0;

  // What the user does, through the controls.
  virtual void Press(batch::Action action) = 0;  // a click on the button
  virtual void SetPacing(double pause_seconds, double rate_wait_seconds, int retries) = 0;
  virtual void ClickHeading(batch::Column column) = 0;  // sorts by it; again: the other way
  virtual void ChooseFilter(batch::Filter filter) = 0;
  virtual void AnswerProblems(bool skip) = 0;  // 跳过这些行 or 取消
  // A file dropped on the window, as a file manager drops it.
  virtual void Drop(const std::string& path_utf8) = 0;
  // A column copied from a spreadsheet (UTF-8 text on the clipboard), Ctrl+V, and the save
  // dialog answered with `save_as`.
  virtual void Paste(const std::string& clipboard_utf8, const std::string& save_as_utf8) = 0;
  // The title bar's close button; during a run the window asks first.
  virtual void Close() = 0;
  virtual void AnswerClose(bool yes) = 0;
  virtual void DismissNotice() = 0;  // 确定 on the notice shown
  // The 定时查询 dialog: what it shows (nothing while it is not open), a time and days chosen in
  // its controls, a click on one of its buttons.
  [[nodiscard]] virtual std::optional<ScheduleDialogShown> ScheduleDialog() = 0;
  virtual void ChooseSchedule(int hour, int minute, int recheck_days) = 0;
  virtual void TypeRobot(const std::string& address, const std::string& secret) = 0;  // UTF-8
  virtual void PressScheduleButton(ScheduleButton button) = 0;

  // The table's headings in the order shown, and a cell by its logical column (a roster's
  // columns follow the table's own six).
  [[nodiscard]] virtual std::vector<Text> Headings() = 0;
  [[nodiscard]] virtual Text CellAt(int row, int logical_column) = 0;
  // 导出 Excel pressed and its save dialog answered with `save_as` (a replaced file agreed to).
  virtual void Export(const std::string& save_as_utf8) = 0;

  // Keeps the window's thread handling its events until `done()` holds, thirty seconds at most;
  // whether it holds.
  virtual bool RunUntil(const std::function<bool()>& done) = 0;
};

// A window made as the program makes it from `arguments` (its name first), shown.
using BatchWindowFactory =
    std::unique_ptr<BatchWindowUnderTest> (*)(const std::vector<std::string>& arguments);

class BatchWindowContract : public ::testing::TestWithParam<BatchWindowFactory> {
 protected:
  // A window opened from the command line on `list` (UTF-8 lines), saved as fleet.txt; its
  // pause set to nothing unless a test asks for one.
  std::unique_ptr<BatchWindowUnderTest> Open(std::u8string_view list);
  // The same list opened again.
  std::unique_ptr<BatchWindowUnderTest> OpenAgain();

  void WaitLoaded(BatchWindowUnderTest& window);
  void RunToEnd(BatchWindowUnderTest& window);
  // The command line on fleet.txt and its results file against the service, with `arguments`
  // after; its exit code.
  std::optional<int> RunCommandLine(std::vector<std::string> arguments);
  // The results file's lines, without their line ends.
  [[nodiscard]] std::vector<std::string> RecordLines() const;
  [[nodiscard]] std::map<std::string, int> Asked() const { return service_.Asked(); }

  Folder folder_;
  CountingService service_;
};

}  // namespace vq::test
