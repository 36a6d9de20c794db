#include <pthread.h>
#include <signal.h>

#include <cstdlib>
#include <thread>
#include <utility>

#include "cli/exit_codes.h"
#include "cli/interruption.h"

namespace vq::cli {

void CatchInterruption(std::function<void()> on_interrupt) {
  sigset_t signals;
  sigemptyset(&signals);
  sigaddset(&signals, SIGINT);
  sigaddset(&signals, SIGTERM);
  // A closed terminal is an interruption like Ctrl-C, not an end without a word.
  sigaddset(&signals, SIGHUP);
  // Threads started later inherit the mask, so only the waiting thread below takes them.
  pthread_sigmask(SIG_BLOCK, &signals, nullptr);
  std::thread([signals, on_interrupt = std::move(on_interrupt)] {
    int signal_number = 0;
    while (sigwait(&signals, &signal_number) != 0) {
    }
    on_interrupt();
    while (sigwait(&signals, &signal_number) != 0) {
    }
    std::_Exit(kExitInterrupted);
  }).detach();
}

}  // namespace vq::cli
