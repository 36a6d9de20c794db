// The run over a list: each plate asked until settled, one record per plate, the pause between a
// worker's queries, side by side only with jobs > 1 (and then still one rate-limit pause for all).
#pragma once

#include <cstdint>
#include <functional>
#include <vector>

#include "cli/input/plate_list.h"
#include "cli/pacing.h"
#include "cli/progress.h"
#include "web/exchange_stop.h"

namespace vq::cli {

struct ListRunCounts {
  std::int64_t found = 0;
  std::int64_t failed = 0;
  bool interrupted = false;   // the waiter was interrupted: plates were left unasked
  bool write_failed = false;  // a record could not be written: the run stopped there
};

// One exchange for a plate; returns kStopped when the run's stop ended it.
using AskPlate = std::function<Answer(const ListedPlate& plate)>;
// Writes the record of a settled plate (kFound or kFailed) as one whole line; false when it
// could not. Called by one worker at a time.
using RecordPlate = std::function<bool(const ListedPlate& plate, const Settled& settled)>;

// Asks `plates` in order with `jobs` workers (1: one query at a time). Blocks until every plate
// is settled, the waiter is interrupted or a record cannot be written. `progress` may be null.
[[nodiscard]] ListRunCounts RunList(const std::vector<const ListedPlate*>& plates,
                                    const AskPlate& ask, const RecordPlate& record, Waiter& waiter,
                                    const Pacing& pacing, int jobs, Progress* progress);

}  // namespace vq::cli
