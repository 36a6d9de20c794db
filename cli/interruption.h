// Ctrl-C and its kin, turned into a call the run can act on. One implementation per platform:
// SIGINT, SIGTERM and SIGHUP on POSIX; the console control handler on Windows (Ctrl-C, Ctrl-Break,
// the console window closing, log-off, shut-down).
#pragma once

#include <functional>

namespace vq::cli {

// How long the run has to end after the first interruption before the process ends anyway.
inline constexpr int kInterruptionGraceSeconds = 2;

// From now on the first interruption calls `on_interrupt` once, on a thread of its own (never in
// a signal handler); a second one, or kInterruptionGraceSeconds without the run's end (POSIX),
// ends the process at once with exit code 130. Call once, on the main thread, before any other
// thread starts (on POSIX the signals are blocked in every thread and taken by one of ours).
void CatchInterruption(std::function<void()> on_interrupt);

}  // namespace vq::cli
