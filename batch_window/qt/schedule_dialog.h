// The 定时查询 dialog on Qt: the list's daily run, its time and the days before a new round, the
// office robot told of its news (address and signing secret, the secret never shown), its last
// run, and 保存, 取消定时, 关闭; for a broken schedule 修复 and 删除. What they do is the
// session's.
#pragma once

#include <QDialog>
#include <QLabel>
#include <QLineEdit>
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
  void Save();

  BatchSession& session_;
  QLabel* state_ = nullptr;
  QLabel* last_run_ = nullptr;
  QLabel* said_ = nullptr;
  QTimeEdit* time_ = nullptr;
  QSpinBox* days_ = nullptr;
  QLineEdit* robot_address_ = nullptr;
  QLineEdit* robot_secret_ = nullptr;
  QPushButton* save_ = nullptr;
  QPushButton* repair_ = nullptr;
  QPushButton* remove_ = nullptr;
};

}  // namespace vq::batch
