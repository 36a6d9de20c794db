// The 定时查询 dialog on Qt: the list's daily run, its time and the days before a new round, its
// last run, and 保存, 取消定时, 关闭. What they do is the session's.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTimeEdit>

#include "batch_window/batch_session.h"
#include "batch_window/list_schedule.h"

namespace vq::batch {

class ScheduleDialog final : public QDialog {
 public:
  ScheduleDialog(QWidget* parent, BatchSession& session);

  // Shows the schedule as the session found it; the buttons take input again.
  void Show(const ScheduleShown& shown);

 private:
  void Busy();  // a change is under way: nothing more until it is shown

  BatchSession& session_;
  QLabel* state_ = nullptr;
  QLabel* last_run_ = nullptr;
  QLabel* said_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QSpinBox* days_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* remove_ = nullptr;
};

}  // namespace vq::batch
