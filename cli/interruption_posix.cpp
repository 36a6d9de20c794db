#include <pthread.h>
#include <signal.h>

#include <cerrno>
#include <ctime>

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
    // The run ends within moments of its stop. What cannot end so (a record's write blocked on a
    // pipe that nobody reads) must not keep the process: a second signal or the grace ends it.
    const timespec grace{kInterruptionGraceSeconds, 0};
    while (sigtimedwait(&signals, nullptr, &grace) < 0 && errno == EINTR) {
    }
    std::_Exit(kExitInterrupted);
  }).detach();
}

}  // namespace vq::cli
