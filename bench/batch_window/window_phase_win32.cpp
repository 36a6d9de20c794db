// The benchmark's window phase on Win32, run under Wine by the Linux benchmark.
#include <windows.h>

#include <psapi.h>

#include <cstdio>
#include <deque>
#include <mutex>
#include <utility>

#include "batch_window/win32/batch_message_loop.h"
#include "batch_window/win32/batch_window.h"
#include "bench/batch_window/window_phase_platform.h"

namespace vq::bench {
namespace {

// The probe's calls reach the window's thread as a thread message, beside the window's own.
constexpr UINT kProbeCalls = WM_APP + 0x3A0;

DWORD window_thread = 0;
std::mutex calls_mutex;
std::deque<std::function<void()>> calls;

void RunProbeCalls() {
  std::deque<std::function<void()>> taken;
  {
    std::lock_guard lock(calls_mutex);
    taken.swap(calls);
  }
  for (auto& call : taken) call();
}

class Win32PhaseWindow final : public PhaseWindow {
 public:
  explicit Win32PhaseWindow(std::unique_ptr<batch::BatchWindow> window)
      : window_(std::move(window)) {
    SetWindowTextW(window_->Controls().pause, L"0");
  }
  const batch::BatchSession& Session() const override { return window_->Session(); }
  void PressStart() override {
    SendMessageW(window_->Controls().Button(batch::Action::kStart), BM_CLICK, 0, 0);
  }

 private:
  std::unique_ptr<batch::BatchWindow> window_;
};

}  // namespace

std::unique_ptr<PhaseWindow> MakePhaseWindow(batch::BatchWindowSetup setup) {
  auto window = batch::BatchWindow::Create(std::move(setup));
  if (!window) return nullptr;
  return std::make_unique<Win32PhaseWindow>(std::move(window));
}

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

StallProbe::Post PostToWindowThread() {
  return [](std::function<void()> call) {
    {
      std::lock_guard lock(calls_mutex);
      calls.push_back(std::move(call));
    }
    PostThreadMessageW(window_thread, kProbeCalls, 0, 0);
  };
}

// Under Wine the kernel's count of the process includes Wine's loader; this is the program's
// working set as the system counts it.
void PrintOwnPeakMemory() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) {
    std::printf("peak_working_set_kib %llu\n",
                static_cast<unsigned long long>(counters.PeakWorkingSetSize / 1024));
  }
}

int RunWindowPhase(int /*argc*/, char** /*argv*/, const WindowPhaseSetup& setup) {
  window_thread = GetCurrentThreadId();
  MSG queue_made;  // a thread's message queue exists once it has asked for a message
  PeekMessageW(&queue_made, nullptr, 0, 0, PM_NOREMOVE);
  const int exit_code = RunPhase(setup);
  // As the program itself ends: a run's worker may still be finishing its last exchange.
  std::fflush(nullptr);
  ExitProcess(static_cast<UINT>(exit_code));
}

}  // namespace vq::bench
