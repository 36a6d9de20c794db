// The batch window on Qt: the list's table, the buttons of a run, its pacing, progress and
// status line. What they do is the session's; this file only shows and asks.
#pragma once

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QMainWindow>
#include <QProgressBar>
#include <QPushButton>
#include <QSpinBox>
#include <QTableView>
#include <QTimer>

#include <array>
#include <memory>
#include <string>

#include "batch_window/batch_arguments.h"
#include "batch_window/batch_session.h"
#include "batch_window/batch_view.h"
#include "batch_window/qt/batch_table_model.h"
#include "batch_window/qt/qt_window_post.h"
#include "batch_window/qt/schedule_dialog.h"

namespace vq::batch {

// A Qt main window that is the session's view. BatchView is inherited privately, so the session
// calls its overrides while other code sees only the public accessors.
class BatchWindow final : public QMainWindow, private BatchView {
 public:
  explicit BatchWindow(BatchWindowSetup setup);
  ~BatchWindow() override;
  BatchWindow(const BatchWindow&) = delete;
  BatchWindow& operator=(const BatchWindow&) = delete;

  // These forward reads of the session's state to code that holds the window.
  [[nodiscard]] BatchSession& Session() { return session_; }
  [[nodiscard]] const BatchSession& Session() const { return session_; }
  [[nodiscard]] const BatchModel& Rows() const { return session_.Rows(); }
  [[nodiscard]] bool Running() const { return session_.Running(); }
  [[nodiscard]] bool Loading() const { return session_.Loading(); }
  [[nodiscard]] const std::string& ResultsPath() const { return session_.ResultsPath(); }
  // Indexed by the action's number; the pointer is null until BuildControls has made the buttons.
  [[nodiscard]] QPushButton* Button(Action action) const {
    return buttons_[static_cast<std::size_t>(action)];
  }
  [[nodiscard]] QLabel* StatusLabel() const { return status_; }

 protected:
  void closeEvent(QCloseEvent* event) override;
  void dragEnterEvent(QDragEnterEvent* event) override;
  void dropEvent(QDropEvent* event) override;

 private:
  void BuildControls();

  // BatchView
  void RowsReset() override;
  void RowsChanged(std::size_t first_place, std::size_t last_place) override;
  void ColumnsReset() override;
  void ShowStatus(const StatusShown& status) override;
  void ShowControls(const ControlStates& states) override;
  void ShowSummary(const Text& summary) override;
  void ShowNotice(const Text& text) override;
  void AskToSkipProblems(const Text& question, const Text& lines) override;
  void AskWhereToSavePasted() override;
  void AskWhereToExport(const std::string& suggested_utf8) override;
  void AskToClose() override;
  void ShowSchedule(const ScheduleShown& shown) override;
  // A run's end needs no action from this window.
  void RunEnded() override {}
  [[nodiscard]] list::Pacing ChosenPacing() const override;

  // Made before the session, which tells the view from its first moment.
  std::array<QPushButton*, kActionCount> buttons_{};
  ScheduleDialog* schedule_ = nullptr;  // once 定时查询… was pressed
  QComboBox* filter_ = nullptr;
  QDoubleSpinBox* pause_ = nullptr;
  QDoubleSpinBox* rate_wait_ = nullptr;
  QSpinBox* retries_ = nullptr;
  QTableView* table_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* summary_ = nullptr;
  // Parented to the window; it calls the session's Tick each second.
  QTimer* ticker_ = nullptr;

  // Declared after the widget pointers, so they are null before the session is built. It is
  // destroyed before the widgets, which QWidget's destructor deletes later.
  BatchSession session_;
  // Made after session_, whose reference it keeps; the window owns it as its Qt parent.
  BatchTableModel* table_model_;
};

}  // namespace vq::batch
