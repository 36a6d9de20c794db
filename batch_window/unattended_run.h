// The list's round run with nobody at the keyboard (violation-query-batch --unattended LIST), as
// a scheduled task starts it: no window, the results file beside the list (and its lock: when
// another program holds it, nothing is asked), one line of what happened appended to the log
// beside the results. Blocks until the round has ended.
#pragma once

#include "batch_window/batch_arguments.h"

namespace vq::batch {

// The program's exit code: 0 when every plate it asked was answered (or none was left to ask), 3
// when the list or the results file could not be used, 6 when some plates got no usable answer.
[[nodiscard]] int RunUnattended(const BatchWindowSetup& setup);

}  // namespace vq::batch
