// The exit codes of violation-query-cli, one per outcome; the man page and the README list them.
#pragma once

namespace vq::cli {

enum ExitCode : int {
  kExitAnswered = 0,     // every plate asked got its count
  kExitUsage = 2,        // the command line itself is wrong
  kExitBadInput = 3,     // a plate or list line cannot be used, or a file cannot be read or written
  kExitRateLimited = 4,  // one plate: the service answered with its rate-limit page
  kExitNoAnswer = 5,     // one plate: no usable answer (no connection, time-out, unknown page)
  kExitSomeFailed = 6,   // several plates: at least one is recorded as failed
  kExitNoScheduler = 7,  // a daily run: no scheduler this user can register with
  kExitSchedulerRefused = 8,  // a daily run: the system's scheduler refused, with its reason
  kExitInterrupted = 130,     // Ctrl-C, SIGTERM or the console closing: ended after the last record
};

}  // namespace vq::cli
