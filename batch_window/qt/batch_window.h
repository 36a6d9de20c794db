// The batch window on Qt: the list's table, the buttons of a run, its pacing, progress and
// status line. Runs go through the core's RunController; this file only shows and asks.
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
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "batch_window/batch_texts.h"
#include "batch_window/qt/batch_table_model.h"
#include "batch_window/qt/qt_batch_ops.h"
#include "batch_window/run_controller.h"
#include "list_engine/input/plate_list.h"

namespace vq::batch {

struct BatchWindowSetup {
  ServiceSettings service;
  std::string list_path;  // UTF-8; opened at start when not empty
};

class BatchWindow final : public QMainWindow {
 public:
  explicit BatchWindow(BatchWindowSetup setup);
  ~BatchWindow() override;
  BatchWindow(const BatchWindow&) = delete;
  BatchWindow& operator=(const BatchWindow&) = delete;

  // Opens a list: a file that cannot be read is named in a box; bad lines are shown and the list
  // is taken only on the user's word. Nothing is sent until 开始.
  void OpenList(const std::string& path_utf8);

  [[nodiscard]] const BatchModel& Rows() const { return table_model_->Rows(); }
  [[nodiscard]] bool Running() const { return run_.Running(); }
  // The list's earlier results are still being read: no run starts yet.
  [[nodiscard]] bool Loading() const { return reading_awaited_ != 0; }
  [[nodiscard]] const std::string& ResultsPath() const { return results_path_; }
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
  void TakeList(const list::PlateList& list, const std::string& path_utf8);
  // The rows with what the results file held, from the reading `reading`; a later one wins.
  void ShowEarlierResults(std::uint64_t reading, std::vector<BatchRow> rows);
  // The plates of the rows `pick` chooses, as a run's plan.
  void StartRun(bool (*pick)(const BatchRow& row), list::RoundRule::Kind round);
  void TogglePause();
  void Drain();
  void ShowEnd(const RunEnd& end);
  void RefreshStatus();
  void RefreshButtons();
  void PasteList();
  void Notice(const QString& text);

  std::shared_ptr<QtBatchOps> ops_;
  RunController run_;
  BatchTableModel* table_model_;
  std::vector<list::ListedPlate> plates_;  // of the rows, in row order
  std::string results_path_;
  std::uint64_t readings_started_ = 0;
  std::uint64_t reading_awaited_ = 0;  // 0: the rows show what the results file holds
  bool close_agreed_ = false;

  std::array<QPushButton*, kActionCount> buttons_{};
  QComboBox* filter_ = nullptr;
  QDoubleSpinBox* pause_ = nullptr;
  QDoubleSpinBox* rate_wait_ = nullptr;
  QSpinBox* retries_ = nullptr;
  QTableView* table_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* status_ = nullptr;
  QLabel* summary_ = nullptr;
  QTimer* ticker_ = nullptr;
};

}  // namespace vq::batch
