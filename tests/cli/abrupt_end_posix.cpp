/*
 * Sends SIGKILL, which no handler can catch, then waits up to ten seconds for the child.
 */
#include <signal.h>

#include "tests/cli/abrupt_end.h"

namespace vq::test {

void EndAbruptly(ChildProcess& child) {
  kill(static_cast<pid_t>(child.Id()), SIGKILL);
  static_cast<void>(child.WaitForExit(10000));
}

}  // namespace vq::test
