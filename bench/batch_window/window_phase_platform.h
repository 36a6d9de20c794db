// What a platform gives the benchmark's window phase (window_phase.cpp): its batch window, its
// event loop and a way to its thread. One implementation per platform.
#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "batch_window/batch_arguments.h"
#include "batch_window/batch_session.h"
#include "bench/batch_window/stall_probe.h"
#include "bench/batch_window/window_phase.h"

namespace vq::bench {

using Clock = std::chrono::steady_clock;

// The platform's batch window, shown, its pause between queries set to nothing.
class PhaseWindow {
 public:
  virtual ~PhaseWindow() = default;
  [[nodiscard]] virtual const batch::BatchSession& Session() const = 0;
  virtual void PressStart() = 0;  // a click on 开始
};

// Null when the window cannot be made.
[[nodiscard]] std::unique_ptr<PhaseWindow> MakePhaseWindow(batch::BatchWindowSetup setup);

// Handles the window thread's events until `done` holds or `limit` has passed; whether it held.
bool RunEventsUntil(const std::function<bool()>& done, Clock::duration limit);

// Puts a call in the window thread's event queue, as the window's own news comes.
[[nodiscard]] StallProbe::Post PostToWindowThread();

// Prints the process's own peak memory where the platform counts it apart from the kernel.
void PrintOwnPeakMemory();

// The phase itself, portable: its figures printed, its exit code.
[[nodiscard]] int RunPhase(const WindowPhaseSetup& setup);

}  // namespace vq::bench
