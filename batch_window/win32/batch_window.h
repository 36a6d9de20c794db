// The batch window on Win32: the list's table (a virtual list view over the session's rows), the
// buttons of a run, its pacing, the progress, the status line and the summary, the task bar
// button. What they do is the session's; this window only shows and asks.
#pragma once

#include <windows.h>

#include <commctrl.h>
#include <shellapi.h>

#include <array>
#include <memory>
#include <optional>
#include <string>

#include "batch_window/batch_arguments.h"
#include "batch_window/batch_session.h"
#include "batch_window/batch_view.h"
#include "batch_window/win32/batch_layout.h"
#include "batch_window/win32/batch_list_view.h"
#include "batch_window/win32/task_bar.h"
#include "batch_window/win32/win32_window_post.h"
#include "platform/handle_owners_win32.h"

namespace vq::batch {

inline constexpr wchar_t kBatchWindowClassName[] = L"VqBatchWindow";

// The window and its controls; all null once the window is destroyed.
struct BatchControls {
  HWND window = nullptr;
  std::array<HWND, kActionCount> buttons{};
  HWND filter_label = nullptr, filter = nullptr;
  HWND pause_label = nullptr, pause = nullptr;
  HWND rate_wait_label = nullptr, rate_wait = nullptr;
  HWND retries_label = nullptr, retries = nullptr;
  HWND table = nullptr, progress = nullptr, status = nullptr, summary = nullptr;

  [[nodiscard]] HWND Button(Action action) const {
    return buttons[static_cast<std::size_t>(action)];
  }
};

class BatchWindow final : private BatchView {
 public:
  // Creates the window with its controls, shows it and opens the setup's list. nullptr when the
  // window cannot be created. The window's thread (the one that runs the message loop); the
  // caller owns the object, whose destructor destroys a window still there.
  [[nodiscard]] static std::unique_ptr<BatchWindow> Create(BatchWindowSetup setup);
  ~BatchWindow() override;
  BatchWindow(const BatchWindow&) = delete;
  BatchWindow& operator=(const BatchWindow&) = delete;

  [[nodiscard]] const BatchControls& Controls() const { return controls_; }
  [[nodiscard]] HWND Handle() const { return controls_.window; }
  [[nodiscard]] const BatchSession& Session() const { return *session_; }
  // The question over a list's bad lines while it is open, else null.
  [[nodiscard]] HWND ProblemsBox() const;
  // The 定时查询 dialog, while it is open; else null or a window gone.
  [[nodiscard]] HWND ScheduleBox() const { return schedule_box_; }
  [[nodiscard]] const TaskBar& TaskBarButton() const { return task_bar_; }

  // The keys the window takes before the dialog keys and the controls: Ctrl+V outside the edit
  // boxes, Enter on a button. True when taken. The window's thread, from the message loop.
  bool TakeKey(const MSG& message);

  // The batch window that `any` is or belongs to; null when none.
  [[nodiscard]] static BatchWindow* Owning(HWND any);
  // Whether `root` is a top-level window of this window's kind, for the dialog keys.
  [[nodiscard]] static bool IsBatchWindow(HWND root);
  // How many batch windows exist now. The window's thread.
  [[nodiscard]] static int LiveCount();

 private:
  BatchWindow() = default;
  bool CreateWindowAndControls();
  bool CreateControls();
  void LayOut();
  void Paste();
  void ChooseListToOpen();
  void ChooseWhereToSavePasted();
  void ChooseWhereToExport();
  void OpenResults();
  void DropFiles(HDROP drop);
  void FixPacingBox(HWND box);
  void TearDown();
  // The font and measures of the window at `dpi`.
  void UseDpi(int dpi);

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam,
                                    LPARAM lparam) noexcept;
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  // BatchView
  void RowsReset() override;
  void RowsChanged(std::size_t first_place, std::size_t last_place) override;
  void ColumnsReset() override;
  void ShowStatus(const StatusShown& status) override;
  void ShowControls(const ControlStates& states) override;
  void ShowSummary(const Text& summary) override;
  void ShowNotice(const Text& text) override;
  void AskToSkipProblems(const Text& question, const Text& lines) override;
  void ShowSchedule(const ScheduleShown& shown) override;
  void AskWhereToSavePasted() override;
  void AskWhereToExport(const std::string& suggested_utf8) override;
  void AskToClose() override;
  void RunEnded() override;
  [[nodiscard]] list::Pacing ChosenPacing() const override;

  BatchControls controls_;
  int dpi_ = 96;
  win32::UniqueGdi<HFONT> font_;
  win32::UniqueIcon big_icon_;
  win32::UniqueIcon small_icon_;
  std::optional<LayoutMeasure> measure_;
  TaskBar task_bar_;
  HWND schedule_box_ = nullptr;   // the 定时查询 dialog, once opened
  std::string export_suggested_;  // the workbook's path the export dialog opens with (UTF-8)
  bool com_started_ = false;
  bool close_asked_ = false;
  BatchListView list_view_;
  // Made after the controls, which the session tells from its first moment.
  std::shared_ptr<Win32WindowPost> post_;
  std::unique_ptr<BatchSession> session_;
};

}  // namespace vq::batch
