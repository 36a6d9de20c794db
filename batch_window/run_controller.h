// A run of the batch window over its list, on a worker thread of its own: started, paused and
// continued, stopped. Its records go to the results file as they come; what it does reaches the
// window as row updates in a queue (BatchWindowOps), so the window's thread never waits for the
// network.
#pragma once

#include <chrono>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "batch_window/batch_model.h"
#include "batch_window/batch_window_ops.h"
#include "batch_window/run_end.h"
#include "batch_window/status_line.h"
#include "list_engine/input/plate_list.h"
#include "list_engine/pacing.h"
#include "list_engine/rounds.h"
#include "text/text.h"

namespace vq::batch {

struct ServiceSettings {
  Text endpoint;  // GBK, as the query's endpoint for the build's host or --service
  std::int32_t timeout_ms = 10000;
  std::string host = {};  // as --service gave it (HOST[:PORT]); empty: the build's own
};

// Which plates of the list a run asks, chosen from the results file as it is when the run opens
// it (another program may have written to it since the table was drawn).
enum class RunPick {
  kUnfinished,  // 开始: the latest round goes on; every plate not found in it
  kFailed,      // 重试失败: the latest round goes on; the plates whose check in it failed
  kAll,         // 全部重查: a new round asks every plate
};

struct RunPlan {
  std::vector<list::ListedPlate> plates;  // the list, in order
  std::vector<std::size_t> rows;          // the table's row of each
  std::string results_path;               // UTF-8
  RunPick pick = RunPick::kUnfinished;
  // With kUnfinished: a new round instead when the latest began longer ago than this.
  std::optional<std::chrono::seconds> recheck_after;
  list::Pacing pacing;
};

// What the window takes from the queue.
struct RunNews {
  std::vector<RowUpdate> updates;
  std::optional<RunEnd> end;  // the last news of a run
};

class RunController {
 public:
  RunController(std::shared_ptr<BatchWindowOps> ops, ServiceSettings service);
  // Stops a run still going; never waits for it.
  ~RunController();
  RunController(const RunController&) = delete;
  RunController& operator=(const RunController&) = delete;

  // All of these on the window's thread; none blocks.

  // False when a run is going or its thread could not be started.
  bool Start(RunPlan plan);
  // The query in flight is answered; no other starts until GoOn().
  void Pause();
  void GoOn();
  // Every wait and exchange ends at once; what was not recorded is asked by the next run.
  void Stop();

  [[nodiscard]] bool Running() const { return running_; }
  [[nodiscard]] bool Paused() const;
  // The end of the rate limit's pause, while one holds.
  [[nodiscard]] std::optional<list::Clock::time_point> RateWaitUntil() const;
  // Plates settled by this run and the time it has run until `now`, paused time left out: the
  // estimate's pace.
  [[nodiscard]] std::int64_t SettledInRun() const { return settled_in_run_; }
  [[nodiscard]] list::Clock::duration RunningTime(list::Clock::time_point now) const;

  // Everything queued since the last call.
  [[nodiscard]] RunNews TakeUpdates();

  struct Shared;  // between the window's thread and the run's

 private:
  std::shared_ptr<BatchWindowOps> ops_;
  ServiceSettings service_;
  std::shared_ptr<Shared> shared_;  // of the current run
  bool running_ = false;
  std::int64_t settled_in_run_ = 0;
  list::Clock::time_point started_at_{};
  list::Clock::duration paused_for_{};                   // in earlier pauses
  std::optional<list::Clock::time_point> paused_since_;  // while paused
};

// The status line's facts of the model and the run at `now`.
[[nodiscard]] StatusFacts StatusFactsOf(const BatchModel& model, const RunController& run,
                                        list::Clock::time_point now);

}  // namespace vq::batch
