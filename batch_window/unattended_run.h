// The list's round run with nobody at the keyboard (violation-query-batch --unattended LIST), as
// a scheduled task starts it: no window, the results file beside the list (and its lock: when
// another program holds it, nothing is asked), one line of what happened appended to the log
// beside the results. Blocks until the round has ended.
#pragma once

#include <optional>

#include "batch_window/batch_arguments.h"
#include "batch_window/round_news.h"

namespace vq::batch {

struct UnattendedOutcome {
  // The program's: 0 when every plate it asked was answered (or none was left to ask), 3 when the
  // list or the results file could not be used, 6 when some plates got no usable answer.
  int exit_code = 0;
  std::optional<DesktopNews> news;  // for the desktop, when this run found something
};

[[nodiscard]] UnattendedOutcome RunUnattended(const BatchWindowSetup& setup);

}  // namespace vq::batch
