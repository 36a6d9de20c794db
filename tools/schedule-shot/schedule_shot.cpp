// A picture of the 定时查询 dialog for the README: the Linux batch window on a list of a fleet,
// its dialog opened through the button, drawn off screen. The scheduler the dialog asks is the
// caller's (schedule-shot.sh gives it a stand-in crontab with the list's daily run in it).
//
//   schedule_shot LIST OUTPUT.png
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <chrono>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "batch_window/batch_arguments.h"
#include "batch_window/qt/batch_window.h"

int main(int argc, char** argv) {
  if (argc != 3) {
    std::fputs("usage: schedule_shot LIST OUTPUT.png\n", stderr);
    return 2;
  }
  QApplication app(argc, argv);
  auto read = vq::batch::ReadBatchArguments({"violation-query-batch", argv[1]});
  vq::batch::BatchWindow window(std::get<vq::batch::BatchWindowSetup>(std::move(read)));
  window.show();
  const auto wait_for = [](const auto& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
      if (std::chrono::steady_clock::now() > deadline) return false;
      QTest::qWait(20);
    }
    return true;
  };
  if (!wait_for([&] { return !window.Loading(); })) return 1;
  window.Button(vq::batch::Action::kSchedule)->click();
  QDialog* dialog = nullptr;
  const bool shown = wait_for([&] {
    dialog = window.findChild<QDialog*>(QStringLiteral("schedule"));
    return dialog != nullptr && dialog->isVisible() &&
           dialog->findChild<QPushButton*>(QStringLiteral("save_schedule"))->isEnabled();
  });
  if (!shown) {
    std::fputs("schedule_shot: the dialog did not show the list's schedule\n", stderr);
    return 1;
  }
  dialog->adjustSize();
  QTest::qWait(100);
  if (!dialog->grab().save(QString::fromLocal8Bit(argv[2]))) return 1;
  std::puts(argv[2]);
  return 0;
}
