/*
 * A dialog that shows the session's schedule and sends save, repair and remove requests back to
 * it. Each request first turns off the three action buttons through Busy. They stay off until the
 * session's answer comes back through Show, which refills every field and turns them on again. The
 * dialog is reused between openings, and Show always empties the secret field, with a placeholder
 * that tells whether a secret is saved.
 */
#include "batch_window/qt/schedule_dialog.h"

#include <QDialogButtonBox>
#include <QFormLayout>
#include <QVBoxLayout>

#include "batch_window/batch_texts.h"
#include "batch_window/schedule_robot_texts.h"
#include "ui/qt/qt_text.h"

namespace vq::batch {
namespace {

// Upper bound of the re-check days box, whose lower bound is 1.
constexpr int kMostRecheckDays = 365;

// Read-only text lines: wrapped, selectable by mouse, and found by their object name.
QLabel* TextLabel(const char* name) {
  auto* label = new QLabel;
  label->setObjectName(QString::fromLatin1(name));
  label->setWordWrap(true);
  label->setTextInteractionFlags(Qt::TextSelectableByMouse);
  return label;
}

}  // namespace

ScheduleDialog::ScheduleDialog(QWidget* parent, BatchSession& session)
    : QDialog(parent), session_(session) {
  setObjectName(QStringLiteral("schedule"));
  setWindowTitle(ToQString(ScheduleTitle()));
  state_ = TextLabel("schedule_state");
  last_run_ = TextLabel("schedule_last_run");
  said_ = TextLabel("schedule_said");
  time_ = new QTimeEdit;
  time_->setObjectName(QStringLiteral("schedule_time"));
  time_->setDisplayFormat(QStringLiteral("HH:mm"));
  time_->setAccessibleName(ToQString(ScheduleTimeLabel()));
  days_ = new QSpinBox;
  days_->setObjectName(QStringLiteral("recheck_days"));
  days_->setRange(1, kMostRecheckDays);
  days_->setAccessibleName(ToQString(RecheckDaysLabel()));

  robot_address_ = new QLineEdit;
  robot_address_->setObjectName(QStringLiteral("robot_address"));
  robot_address_->setAccessibleName(ToQString(RobotAddressLabel()));
  robot_secret_ = new QLineEdit;
  robot_secret_->setObjectName(QStringLiteral("robot_secret"));
  // The secret is typed masked and is never filled back in; Show only clears it.
  robot_secret_->setEchoMode(QLineEdit::Password);
  robot_secret_->setAccessibleName(ToQString(RobotSecretLabel()));

  auto* choices = new QFormLayout;
  choices->addRow(ToQString(ScheduleTimeLabel()), time_);
  choices->addRow(ToQString(RecheckDaysLabel()), days_);
  choices->addRow(ToQString(RobotAddressLabel()), robot_address_);
  choices->addRow(ToQString(RobotSecretLabel()), robot_secret_);

  auto* buttons = new QDialogButtonBox;
  save_ = buttons->addButton(ToQString(SaveScheduleText()), QDialogButtonBox::AcceptRole);
  save_->setObjectName(QStringLiteral("save_schedule"));
  repair_ = buttons->addButton(ToQString(RepairScheduleText()), QDialogButtonBox::ApplyRole);
  repair_->setObjectName(QStringLiteral("repair_schedule"));
  // Hidden until Show reports a broken schedule.
  repair_->setVisible(false);
  remove_ = buttons->addButton(ToQString(RemoveScheduleText()), QDialogButtonBox::DestructiveRole);
  remove_->setObjectName(QStringLiteral("remove_schedule"));
  QPushButton* close =
      buttons->addButton(ToQString(CloseScheduleText()), QDialogButtonBox::RejectRole);
  close->setObjectName(QStringLiteral("close_schedule"));
  for (QPushButton* button : {save_, repair_, remove_, close}) {
    button->setAccessibleName(button->text());
  }
  // Saving is the dialog's own business: it stays open to show the outcome. 修复 saves the same
  // choices: this program and this list in place of the broken ones.
  connect(save_, &QPushButton::clicked, this, &ScheduleDialog::Save);
  connect(repair_, &QPushButton::clicked, this, &ScheduleDialog::Save);
  connect(remove_, &QPushButton::clicked, this, [this] {
    Busy();
    session_.RemoveSchedule();
  });
  // Closing rejects the dialog, which only hides it; the window keeps it for the next opening.
  connect(close, &QPushButton::clicked, this, &QDialog::reject);

  auto* layout = new QVBoxLayout(this);
  layout->addWidget(state_);
  layout->addWidget(last_run_);
  layout->addLayout(choices);
  layout->addWidget(said_);
  layout->addWidget(buttons);
  // All three action buttons start disabled until the first Show turns them on.
  Busy();
}

void ScheduleDialog::Show(const ScheduleShown& shown) {
  state_->setText(ToQString(shown.state));
  last_run_->setText(ToQString(shown.last_run));
  said_->setText(ToQString(shown.said));
  said_->setVisible(!shown.said.Empty());
  // The time edit shows HH:mm from the shown hour and minute; the seconds are left at zero.
  time_->setTime(QTime(shown.hour, shown.minute));
  days_->setValue(shown.recheck_days);
  robot_address_->setText(ToQString(shown.robot_address));
  robot_secret_->clear();
  // The placeholder stands for a saved secret without showing it; if the field is left empty, Save
  // sends an empty secret string.
  robot_secret_->setPlaceholderText(shown.secret_saved ? ToQString(SecretSavedText()) : QString());
  repair_->setVisible(shown.broken);
  remove_->setText(ToQString(shown.broken ? RemoveBrokenScheduleText() : RemoveScheduleText()));
  remove_->setAccessibleName(remove_->text());
  // Save and repair are turned back on with every answer; remove is turned on only while something
  // is scheduled.
  for (QPushButton* button : {save_, repair_}) button->setEnabled(true);
  remove_->setEnabled(shown.scheduled);
}

void ScheduleDialog::Save() {
  Busy();
  // The address and secret are trimmed of surrounding white space before they go to the session;
  // the days come from the 1 to 365 box.
  session_.SaveSchedule(time_->time().hour(), time_->time().minute(), days_->value(),
                        {robot_address_->text().trimmed().toStdString(),
                         robot_secret_->text().trimmed().toStdString()});
}

void ScheduleDialog::Busy() {
  for (QPushButton* button : {save_, repair_, remove_}) button->setEnabled(false);
}

}  // namespace vq::batch
