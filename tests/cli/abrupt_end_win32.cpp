#include "tests/cli/abrupt_end.h"

namespace vq::test {

void EndAbruptly(ChildProcess& child) {
  // On Windows the helper's Stop is TerminateProcess: nothing of the child runs after it.
  static_cast<void>(child.Stop(10000));
}

}  // namespace vq::test
