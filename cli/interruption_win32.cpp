#include <windows.h>

#include <atomic>
#include <cstdlib>
#include <utility>

#include "cli/exit_codes.h"
#include "cli/interruption.h"

namespace vq::cli {
namespace {

// Set once, before the handler is installed; read on the handler's threads.
std::function<void()>* g_on_interrupt = nullptr;
std::atomic<int> g_interruptions{0};

BOOL WINAPI OnControl(DWORD event) {
  // Windows runs this on a thread of its own, so the run can be told like any other thread.
  if (g_interruptions.fetch_add(1) > 0) std::_Exit(kExitInterrupted);
  (*g_on_interrupt)();
  if (event == CTRL_C_EVENT || event == CTRL_BREAK_EVENT) return TRUE;
  // Closing, log-off, shut-down: returning would end the process now. The run ends it itself
  // once the record being written is out (Windows allows a few seconds).
  Sleep(INFINITE);
  return TRUE;
}

}  // namespace

void CatchInterruption(std::function<void()> on_interrupt) {
  g_on_interrupt = new std::function<void()>(std::move(on_interrupt));
  SetConsoleCtrlHandler(OnControl, TRUE);
}

}  // namespace vq::cli
