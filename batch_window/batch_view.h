// What a batch window's body shows and asks, as the session tells it. Each platform's window
// implements this over its controls; all of it is on the window's thread.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>

#include "batch_window/batch_texts.h"
#include "batch_window/list_schedule.h"
#include "list_engine/pacing.h"
#include "text/text.h"

namespace vq::batch {

// The status line, the title and the progress, as one.
struct StatusShown {
  // Where a run stands, for a task bar that shows it.
  enum class Phase { kIdle, kRunning, kPaused, kRateWait };
  Text line;   // 23/120 · 限流等待 25 秒 · 预计剩余 4 分钟
  Text title;  // 违章批量查询 (23/120)
  std::int64_t done = 0;
  std::int64_t total = 0;
  Phase phase = Phase::kIdle;
};

// Which controls take input now, and the pause button's text (暂停 or 继续).
struct ControlStates {
  std::array<bool, kActionCount> enabled{};
  Text pause_text;
  bool pacing_enabled = true;  // the pause, rate-wait and retries boxes

  [[nodiscard]] bool Enabled(Action action) const {
    return enabled[static_cast<std::size_t>(action)];
  }
};

class BatchView {
 public:
  virtual ~BatchView() = default;

  // The table: every shown row anew (a new list, order or filter), or the shown places
  // first..last changed in place.
  virtual void RowsReset() = 0;
  virtual void RowsChanged(std::size_t first_place, std::size_t last_place) = 0;
  // Another list brought other columns (BatchSession::Columns()): the table's headings anew, a
  // roster's shown right after the plate. Told before the rows of that list.
  virtual void ColumnsReset() = 0;

  virtual void ShowStatus(const StatusShown& status) = 0;
  virtual void ShowControls(const ControlStates& states) = 0;
  // The run's summary under the table; empty clears it.
  virtual void ShowSummary(const Text& summary) = 0;
  // A warning the user reads and closes; the window stays usable meanwhile.
  virtual void ShowNotice(const Text& text) = 0;

  // A list has lines that are not plates: shows `lines` (one a line) under `question` with the
  // answers 跳过这些行 and 取消. 跳过这些行 calls BatchSession::SkipProblems(); 取消 calls nothing.
  virtual void AskToSkipProblems(const Text& question, const Text& lines) = 0;
  // A pasted list is to be kept as a file: asks where (a save dialog for .txt), then calls
  // BatchSession::SavePastedAs with the chosen path. Cancelled, nothing.
  virtual void AskWhereToSavePasted() = 0;
  // 导出 Excel: asks where the workbook goes (a save dialog for .xlsx, `suggested_utf8` filled
  // in, .xlsx added to a name typed without one), then calls BatchSession::ExportTo with the
  // chosen path. Cancelled, nothing.
  virtual void AskWhereToExport(const std::string& suggested_utf8) = 0;
  // A run asked to close the window: asks first (CloseQuestion()); yes calls
  // BatchSession::CloseAgreed() and closes the window.
  virtual void AskToClose() = 0;

  // 定时查询…: opens the dialog of the list's daily run showing `shown`, or shows `shown` in the
  // one open (the answer to its last change in `shown.said`). Its 保存 calls
  // BatchSession::SaveSchedule with the time and days chosen; 取消定时 RemoveSchedule.
  virtual void ShowSchedule(const ScheduleShown& shown) = 0;

  // A run has ended and its end is shown: a window not in front may draw the eye.
  virtual void RunEnded() = 0;

  // The pacing the boxes hold now, for a run about to start.
  [[nodiscard]] virtual list::Pacing ChosenPacing() const = 0;
};

}  // namespace vq::batch
