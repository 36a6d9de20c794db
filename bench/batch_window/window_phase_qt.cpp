#include "bench/batch_window/window_phase.h"

#include <QApplication>
#include <QDoubleSpinBox>
#include <QEventLoop>
#include <QTimer>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <variant>

#include "batch_window/batch_arguments.h"
#include "batch_window/qt/batch_window.h"
#include "bench/batch_window/stall_probe.h"

namespace vq::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kLoadLimit = std::chrono::minutes(2);
constexpr auto kRunLimit = std::chrono::hours(1);
constexpr auto kEmptyShown = std::chrono::seconds(1);
constexpr int kCheckEveryMs = 10;

// Runs the window's events until `done` holds or `limit` has passed; whether it held.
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

void RunEventsFor(Clock::duration time) {
  const Clock::time_point end = Clock::now() + time;
  RunEventsUntil([end] { return Clock::now() >= end; }, time);
}

// The probe's calls go through the application's event queue, as the window's own news does.
StallProbe::Post PostToWindowThread() {
  return [](std::function<void()> call) {
    QMetaObject::invokeMethod(qApp, std::move(call), Qt::QueuedConnection);
  };
}

// Stops the probe, lets its queued calls run and prints its figures under `name`.
void PrintStalls(StallProbe& probe, const char* name) {
  probe.Stop();
  RunEventsUntil([&probe] { return probe.AllRan(); }, std::chrono::seconds(10));
  const StallFigures figures = probe.Figures();
  std::printf("%s_longest_us %lld\n", name, static_cast<long long>(figures.longest.count()));
  std::printf("%s_p99_us %lld\n", name, static_cast<long long>(figures.p99.count()));
  std::printf("%s_mean_us %lld\n", name, static_cast<long long>(figures.mean.count()));
  std::printf("%s_probes %lld\n", name, static_cast<long long>(figures.ran));
  std::printf("%s_longest_at_ms %lld\n", name, static_cast<long long>(figures.longest_at.count()));
}

int Failed(const char* what) {
  std::fprintf(stderr, "batch window phase: %s\n", what);
  return 1;
}

int RunPhase(const WindowPhaseSetup& setup) {
  std::vector<std::string> arguments{"violation-query-batch", "--service", setup.service};
  if (setup.phase != WindowPhase::kEmpty) arguments.push_back(setup.list_path);
  const auto read = batch::ReadBatchArguments(arguments);
  if (!std::holds_alternative<batch::BatchWindowSetup>(read)) return Failed("bad arguments");

  // The probe runs from before the window is made: opening the list is measured too.
  StallProbe opening(PostToWindowThread());
  opening.Start();
  batch::BatchWindow window(std::get<batch::BatchWindowSetup>(read));
  window.show();
  auto* pause = window.findChild<QDoubleSpinBox*>(QStringLiteral("pause"));
  if (pause == nullptr) return Failed("no pause box");
  pause->setValue(0);
  if (setup.phase == WindowPhase::kEmpty) {
    RunEventsFor(kEmptyShown);
    PrintStalls(opening, "open");
    return 0;
  }
  if (!RunEventsUntil([&window] { return !window.Loading() && window.Rows().RowCount() > 0; },
                      kLoadLimit)) {
    return Failed("the list did not load");
  }
  PrintStalls(opening, "open");
  std::printf("rows %zu\n", window.Rows().RowCount());

  StallProbe probe(PostToWindowThread());
  probe.Start();
  if (setup.phase == WindowPhase::kIdle) {
    RunEventsFor(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(setup.idle_seconds)));
    PrintStalls(probe, "idle");
    return 0;
  }
  const Clock::time_point start = Clock::now();
  window.Button(batch::Action::kStart)->click();
  if (!window.Running()) return Failed("the run did not start");
  const bool ended = RunEventsUntil([&window] { return !window.Running(); }, kRunLimit);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  PrintStalls(probe, "run");
  if (!ended) return Failed("the run did not end within an hour");
  const batch::RowTally& tally = window.Rows().Tally();
  std::printf("run_seconds %.3f\n", seconds);
  std::printf("found %lld\n", static_cast<long long>(tally.found));
  std::printf("failed %lld\n", static_cast<long long>(tally.failed));
  return 0;
}

}  // namespace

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
