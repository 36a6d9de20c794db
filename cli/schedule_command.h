// --schedule, --unschedule and --schedules: the list's daily unattended run with the system's own
// scheduler, through the schedule library the batch window uses too.
#pragma once

#include "cli/options.h"

namespace vq::cli {

// Says what was done, or why not, on standard error (the listing on standard output); the exit
// code. Blocks while the system's scheduler answers. The main thread.
[[nodiscard]] int RunScheduleCommand(const Options& options);

}  // namespace vq::cli
