// The benchmark's window phase on Qt.
#include <QApplication>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QPushButton>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <utility>

#include "batch_window/qt/batch_window.h"
#include "bench/batch_window/window_phase_platform.h"

namespace vq::bench {
namespace {

constexpr int kCheckEveryMs = 10;

class QtPhaseWindow final : public PhaseWindow {
 public:
  explicit QtPhaseWindow(batch::BatchWindowSetup setup) : window_(std::move(setup)) {
    window_.show();
    if (auto* pause = window_.findChild<QDoubleSpinBox*>(QStringLiteral("pause"))) {
      pause->setValue(0);
    }
  }
  const batch::BatchSession& Session() const override { return window_.Session(); }
  void PressStart() override { window_.Button(batch::Action::kStart)->click(); }

 private:
  batch::BatchWindow window_;
};

}  // namespace

std::unique_ptr<PhaseWindow> MakePhaseWindow(batch::BatchWindowSetup setup) {
  return std::make_unique<QtPhaseWindow>(std::move(setup));
}

bool RunEventsUntil(const std::function<bool()>& done, Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  QEventLoop loop;
  QTimer check;
  QObject::connect(&check, &QTimer::timeout, &loop, [&] {
    if (done() || Clock::now() >= deadline) loop.quit();
  });
  check.start(kCheckEveryMs);
  if (!done()) loop.exec();
  return done();
}

StallProbe::Post PostToWindowThread() {
  return [](std::function<void()> call) {
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
  };
}

// The kernel's count of the process is the program's own here.
void PrintOwnPeakMemory() {}

int RunWindowPhase(int argc, char** argv, const WindowPhaseSetup& setup) {
  if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qEnvironmentVariableIsEmpty("DISPLAY")) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
  }
  QApplication app(argc, argv);
  const int exit_code = RunPhase(setup);
  // As the program itself ends: a run's worker may still be finishing its last exchange, and
  // static destructors must not run under it.
  std::fflush(nullptr);
  std::_Exit(exit_code);
}

}  // namespace vq::bench
