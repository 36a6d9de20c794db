// The benchmark's window phase over whichever platform's window: the probe from before the window
// is made, the list opened, then the window idle or run to its end.
#include <chrono>
#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "bench/batch_window/window_phase_platform.h"

namespace vq::bench {
namespace {

// How long the list may take to load before the phase fails.
constexpr auto kLoadLimit = std::chrono::minutes(2);
constexpr auto kRunLimit = std::chrono::hours(1);
constexpr auto kEmptyShown = std::chrono::seconds(1);

// The predicate only holds once `time` has passed, and the limit equals it, so this just runs
// events for that long.
void RunEventsFor(Clock::duration time) {
  const Clock::time_point end = Clock::now() + time;
  RunEventsUntil([end] { return Clock::now() >= end; }, time);
}

// Stops the probe, lets its queued calls run and prints its figures under `name`.
void PrintStalls(StallProbe& probe, const char* name) {
  // Stopped first so that no call is posted while the queued ones are being run; up to 10 s is
  // given for them, and the probes figure counts only those that ran.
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

}  // namespace

int RunPhase(const WindowPhaseSetup& setup) {
  // The window is set up through the batch program's own argument reading; the empty phase passes
  // no list.
  std::vector<std::string> arguments{"violation-query-batch", "--service", setup.service};
  if (setup.phase != WindowPhase::kEmpty) arguments.push_back(setup.list_path);
  auto read = batch::ReadBatchArguments(arguments);
  if (!std::holds_alternative<batch::BatchWindowSetup>(read)) return Failed("bad arguments");

  // The probe runs from before the window is made: opening the list is measured too.
  StallProbe opening(PostToWindowThread());
  opening.Start();
  const auto window = MakePhaseWindow(std::get<batch::BatchWindowSetup>(std::move(read)));
  if (!window) return Failed("no window");
  const batch::BatchSession& session = window->Session();
  if (setup.phase == WindowPhase::kEmpty) {
    RunEventsFor(kEmptyShown);
    PrintStalls(opening, "open");
    PrintOwnPeakMemory();
    return 0;
  }
  // An empty list counts as not loaded, since the wait needs at least one row as well as loading
  // done.
  if (!RunEventsUntil([&] { return !session.Loading() && session.Rows().RowCount() > 0; },
                      kLoadLimit)) {
    return Failed("the list did not load");
  }
  PrintStalls(opening, "open");
  std::printf("rows %zu\n", session.Rows().RowCount());

  // A second probe, so the idle and run figures leave out the opening.
  StallProbe probe(PostToWindowThread());
  probe.Start();
  if (setup.phase == WindowPhase::kIdle) {
    // The fractional seconds become a Clock duration: 2.5 runs events for 2.5 s.
    RunEventsFor(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(setup.idle_seconds)));
    PrintStalls(probe, "idle");
    PrintOwnPeakMemory();
    return 0;
  }
  const Clock::time_point start = Clock::now();
  window->PressStart();
  // No events run between the click and this check, so the click itself must have started the run.
  if (!session.Running()) return Failed("the run did not start");
  const bool ended = RunEventsUntil([&session] { return !session.Running(); }, kRunLimit);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  // Stall figures are printed before the time limit is checked, so they appear even when the run
  // overran.
  PrintStalls(probe, "run");
  if (!ended) return Failed("the run did not end within an hour");
  const batch::RowTally& tally = session.Rows().Tally();
  std::printf("run_seconds %.3f\n", seconds);
  std::printf("found %lld\n", static_cast<long long>(tally.found));
  std::printf("failed %lld\n", static_cast<long long>(tally.failed));
  // Only the Win32 build prints here (its peak working set); on Qt the kernel's peak memory of the
  // process is the figure.
  PrintOwnPeakMemory();
  return 0;
}

}  // namespace vq::bench
