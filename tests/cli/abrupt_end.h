// Ends a child the way a kill -9 or a power cut would: no handler of its own runs.
#pragma once

#include "tests/support/child_process.h"

namespace vq::test {

// Blocks until the child is gone (a few seconds at most).
void EndAbruptly(ChildProcess& child);

}  // namespace vq::test
