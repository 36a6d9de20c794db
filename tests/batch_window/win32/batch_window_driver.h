// The Win32 batch window as its tests drive it: made as the program makes it, on the test's
// thread, which handles its events through the program's own message handling; read from its
// controls and used through them.
#pragma once

#include <windows.h>

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch_window/win32/batch_window.h"
#include "tests/batch_window/contract/batch_window_contract.h"

namespace vq::test {

inline constexpr DWORD kBatchWaitLimitMs = 30000;  // no wait of a test lasts longer

// Handles every message now queued for this thread, and those they queue in turn.
void PumpBatchPending();
// Handles this thread's messages until `done` holds or `limit_ms` has passed; whether it held.
bool PumpBatchUntil(const std::function<bool()>& done, DWORD limit_ms = kBatchWaitLimitMs);

// A visible top-level window of this process of `class_name` titled `title` (any thread), else
// null.
HWND FindProcessWindow(const wchar_t* class_name, const std::wstring& title);

// Holds a modifier key down in this thread's key state for as long as it lives.
class HeldKey {
 public:
  explicit HeldKey(BYTE key);
  ~HeldKey();
  HeldKey(const HeldKey&) = delete;
  HeldKey& operator=(const HeldKey&) = delete;

 private:
  void Set(BYTE state);
  BYTE key_;
};

class Win32BatchWindow final : public BatchWindowUnderTest {
 public:
  explicit Win32BatchWindow(std::unique_ptr<batch::BatchWindow> window);
  ~Win32BatchWindow() override;

  [[nodiscard]] batch::BatchWindow& Window() { return *window_; }
  [[nodiscard]] const batch::BatchControls& Controls() const { return window_->Controls(); }

  [[nodiscard]] const batch::BatchSession& Session() override { return window_->Session(); }
  [[nodiscard]] Text Title() override;
  [[nodiscard]] Text StatusLine() override;
  [[nodiscard]] Text Summary() override;
  [[nodiscard]] int ProgressValue() override;
  [[nodiscard]] int ShownRows() override;
  [[nodiscard]] Text Cell(int row, batch::Column column) override;
  [[nodiscard]] bool Enabled(batch::Action action) override;
  [[nodiscard]] Text ButtonText(batch::Action action) override;
  [[nodiscard]] Text ProblemsQuestionShown() override;
  [[nodiscard]] Text NoticeShown() override;
  [[nodiscard]] bool CloseQuestionShown() override;
  [[nodiscard]] bool IsOpen() override;

  void Press(batch::Action action) override;
  void SetPacing(double pause_seconds, double rate_wait_seconds, int retries) override;
  void ClickHeading(batch::Column column) override;  // any logical column
  void ChooseFilter(batch::Filter filter) override;
  void AnswerProblems(bool skip) override;
  void Drop(const std::string& path_utf8) override;
  void Paste(const std::string& clipboard_utf8, const std::string& save_as_utf8) override;
  void Close() override;
  void AnswerClose(bool yes) override;
  void DismissNotice() override;
  [[nodiscard]] std::optional<ScheduleDialogShown> ScheduleDialog() override;
  void ChooseSchedule(int hour, int minute, int recheck_days) override;
  void TypeRobot(const std::string& address, const std::string& secret) override;
  void PressScheduleButton(ScheduleButton button) override;
  [[nodiscard]] std::vector<Text> Headings() override;
  [[nodiscard]] Text CellAt(int row, int logical_column) override;
  void Export(const std::string& save_as_utf8) override;
  bool RunUntil(const std::function<bool()>& done) override;

  // The system's question before closing, while it is open.
  [[nodiscard]] HWND CloseQuestion() const;
  // The system's box of a notice, while one is open.
  [[nodiscard]] HWND Notice() const;

 private:
  // `ask` opens the save dialog titled `title`, which is answered with `path_utf8`.
  void SaveThrough(const std::function<void()>& ask, const Text& title,
                   const std::string& path_utf8);

  std::unique_ptr<batch::BatchWindow> window_;
};

// A window made as the program makes it from `arguments`, shown; null when it could not be.
std::unique_ptr<Win32BatchWindow> OpenWin32BatchWindow(const std::vector<std::string>& arguments);

// The text of a control through the wide interface, in GBK; CR LF read as LF.
Text ControlText(HWND control);
// The GBK text of a list view's cell, as assistive technology reads it.
Text ListCell(HWND list, int row, int column);

}  // namespace vq::test
