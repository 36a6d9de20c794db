// The run over a list: each plate asked until settled, one record per plate, side by side only
// with jobs > 1; the pause between plates and the rate-limit wait hold for the run as a whole.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <vector>

#include "list_engine/input/plate_list.h"
#include "list_engine/pacing.h"
#include "web/exchange_stop.h"

namespace vq::list {

struct ListRunCounts {
  std::int64_t found = 0;
  std::int64_t failed = 0;
  bool interrupted = false;   // the waiter was interrupted: plates were left unasked
  bool write_failed = false;  // a record could not be written: the run stopped there
  // The service could not be reached at all for the run's first plate (refused, no such host):
  // the run stopped after recording it, the cause here.
  std::optional<NoAnswerCause> unreachable;
};

// Told as the run goes, for a progress line or a table of plates. Called on the workers' threads,
// one worker at a time for Recorded; the plate lives as long as the run.
class RunObserver {
 public:
  virtual ~RunObserver() = default;
  virtual void Asking(const ListedPlate& plate) = 0;
  // A wait before `plate` is asked again: the rate limit (for every worker) or a retry.
  virtual void Waiting(const ListedPlate& plate, Clock::time_point until, bool rate_limit) = 0;
  // The plate's record was written.
  virtual void Recorded(const ListedPlate& plate, const Settled& settled) = 0;
};

// One exchange for a plate; returns kStopped when the run's stop ended it.
using AskPlate = std::function<Answer(const ListedPlate& plate)>;
// Writes the record of a settled plate (kFound or kFailed) as one whole line; false when it
// could not. Called by one worker at a time.
using RecordPlate = std::function<bool(const ListedPlate& plate, const Settled& settled)>;

// Asks `plates` in order with `jobs` workers (1: one query at a time). Blocks until every plate
// is settled, the waiter is interrupted, a record cannot be written or the first plate settled
// found the service unreachable. `observer` may be null.
[[nodiscard]] ListRunCounts RunList(const std::vector<const ListedPlate*>& plates,
                                    const AskPlate& ask, const RecordPlate& record, Waiter& waiter,
                                    const Pacing& pacing, int jobs, RunObserver* observer);

}  // namespace vq::list
