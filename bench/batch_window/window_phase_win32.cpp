#include <windows.h>

#include <psapi.h>

#include <chrono>
#include <cstdio>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <variant>
#include <vector>

#include "batch_window/batch_arguments.h"
#include "batch_window/win32/batch_message_loop.h"
#include "batch_window/win32/batch_window.h"
#include "bench/batch_window/stall_probe.h"
#include "bench/batch_window/window_phase.h"

namespace vq::bench {
namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kLoadLimit = std::chrono::minutes(2);
constexpr auto kRunLimit = std::chrono::hours(1);
constexpr auto kEmptyShown = std::chrono::seconds(1);
// The probe's calls reach the window's thread as a thread message, beside the window's own.
constexpr UINT kProbeCalls = WM_APP + 0x3A0;

DWORD window_thread = 0;
std::mutex calls_mutex;
std::deque<std::function<void()>> calls;

StallProbe::Post PostToWindowThread() {
  return [](std::function<void()> call) {
    {
      std::lock_guard lock(calls_mutex);
      calls.push_back(std::move(call));
    }
    PostThreadMessageW(window_thread, kProbeCalls, 0, 0);
  };
}

void RunProbeCalls() {
  std::deque<std::function<void()>> taken;
  {
    std::lock_guard lock(calls_mutex);
    taken.swap(calls);
  }
  for (auto& call : taken) call();
}

// Handles the thread's messages as the program's loop does until `done` holds or `limit` has
// passed; whether it held.
bool RunEventsUntil(const std::function<bool()>& done, Clock::duration limit) {
  const Clock::time_point deadline = Clock::now() + limit;
  while (!done() && Clock::now() < deadline) {
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 10, QS_ALLINPUT);
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      if (message.hwnd == nullptr && message.message == kProbeCalls) {
        RunProbeCalls();
      } else {
        batch::ProcessBatchMessage(message);
      }
    }
  }
  return done();
}

void RunEventsFor(Clock::duration time) {
  const Clock::time_point end = Clock::now() + time;
  RunEventsUntil([end] { return Clock::now() >= end; }, time);
}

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

// The process's own peak, as the system counts it: under Wine the kernel's count of the process
// that runs the program includes Wine's loader; this is the program's working set.
void PrintPeakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    std::printf("peak_working_set_kib %llu\n",
                static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024));
  }
}

int Failed(const char* what) {
  std::fprintf(stderr, "batch window phase: %s\n", what);
  return 1;
}

int RunPhase(const WindowPhaseSetup& setup) {
  std::vector<std::string> arguments{"violation-query-batch", "--service", setup.service};
  if (setup.phase != WindowPhase::kEmpty) arguments.push_back(setup.list_path);
  auto read = batch::ReadBatchArguments(arguments);
  if (!std::holds_alternative<batch::BatchWindowSetup>(read)) return Failed("bad arguments");

  window_thread = GetCurrentThreadId();
  MSG queue_made;  // a thread's message queue exists once it has asked for a message
  PeekMessageW(&queue_made, nullptr, 0, 0, PM_NOREMOVE);
  // The probe runs from before the window is made: opening the list is measured too.
  StallProbe opening(PostToWindowThread());
  opening.Start();
  auto window = batch::BatchWindow::Create(std::get<batch::BatchWindowSetup>(std::move(read)));
  if (!window) return Failed("no window");
  SetWindowTextW(window->Controls().pause, L"0");
  if (setup.phase == WindowPhase::kEmpty) {
    RunEventsFor(kEmptyShown);
    PrintStalls(opening, "open");
    PrintPeakMemory();
    return 0;
  }
  const batch::BatchSession& session = window->Session();
  if (!RunEventsUntil([&] { return !session.Loading() && session.Rows().RowCount() > 0; },
                      kLoadLimit)) {
    return Failed("the list did not load");
  }
  PrintStalls(opening, "open");
  std::printf("rows %zu\n", session.Rows().RowCount());

  StallProbe probe(PostToWindowThread());
  probe.Start();
  if (setup.phase == WindowPhase::kIdle) {
    RunEventsFor(std::chrono::duration_cast<Clock::duration>(
        std::chrono::duration<double>(setup.idle_seconds)));
    PrintStalls(probe, "idle");
    PrintPeakMemory();
    return 0;
  }
  const Clock::time_point start = Clock::now();
  SendMessageW(window->Controls().Button(batch::Action::kStart), BM_CLICK, 0, 0);
  if (!session.Running()) return Failed("the run did not start");
  const bool ended = RunEventsUntil([&session] { return !session.Running(); }, kRunLimit);
  const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
  PrintStalls(probe, "run");
  if (!ended) return Failed("the run did not end within an hour");
  const batch::RowTally& tally = session.Rows().Tally();
  std::printf("run_seconds %.3f\n", seconds);
  std::printf("found %lld\n", static_cast<long long>(tally.found));
  std::printf("failed %lld\n", static_cast<long long>(tally.failed));
  PrintPeakMemory();
  return 0;
}

}  // namespace

int RunWindowPhase(int /*argc*/, char** /*argv*/, const WindowPhaseSetup& setup) {
  const int exit_code = RunPhase(setup);
  // As the program itself ends: a run's worker may still be finishing its last exchange.
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(exit_code));
}

}  // namespace vq::bench
