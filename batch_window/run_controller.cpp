/*
 * Runs the window's list on a detached worker that holds its own copies of the plan, settings and
 * ops, plus a shared Shared, so it can outlive the controller. RunPlates opens the results file,
 * plans the round from it, marks each row as to be asked or already done, and lets list::RunList
 * ask and record one plate at a time. Updates go into Shared's queue under one mutex, and
 * TakeUpdates drains it on the window's thread. Pause, GoOn and Stop only set flags and wake
 * waits.
 */
#include "batch_window/run_controller.h"

#include <chrono>
#include <condition_variable>
#include <ctime>
#include <mutex>
#include <string>
#include <utility>

#include "batch_window/round_facts.h"
#include "list_engine/list_run.h"
#include "list_engine/local_time.h"
#include "list_engine/records_out.h"
#include "list_engine/round_summary.h"
#include "list_engine/rounds.h"
#include "list_engine/run_stop.h"
#include "list_engine/service.h"
#include "platform/thread.h"
#include "query/provinces.h"
#include "text/gbk_utf8.h"

namespace vq::batch {

using list::Clock;

// What the worker and the window both touch; all of it is behind `mutex` except `stop`, which
// Stop() calls outside the lock.
struct RunController::Shared {
  list::RunStop stop;
  mutable std::mutex mutex;
  std::condition_variable pause_changed;
  bool paused = false;
  bool stopping = false;
  std::optional<Clock::time_point> rate_until;
  RunNews news;

  // True when the queue was empty: the window is to be told.
  bool Queue(RowUpdate update) {
    std::lock_guard lock(mutex);
    news.updates.push_back(std::move(update));
    // Only the update that makes the queue non-empty wakes the window; later ones are drained by
    // the same TakeUpdates.
    return news.updates.size() == 1 && !news.end;
  }
  // Blocks while paused; false once the run is stopping.
  bool WaitWhilePaused() {
    std::unique_lock lock(mutex);
    // Stopping also ends this wait, so Stop releases a paused worker without GoOn.
    pause_changed.wait(lock, [this] { return !paused || stopping; });
    return !stopping;
  }
};

namespace {

using list::Answer;
using list::ListedPlate;
using list::Settled;

RowUpdate StateOnly(std::size_t row, RowState state) {
  RowUpdate update;
  update.row = row;
  update.state = state;
  return update;
}

// Tells the window of each plate's state as the run goes; one worker, so one call at a time.
class RowsObserver final : public list::RunObserver {
 public:
  RowsObserver(RunController::Shared& shared, BatchWindowOps& ops, const RunPlan& plan)
      : shared_(shared), ops_(ops), plan_(plan) {}

  void Asking(const ListedPlate& plate) override {
    Queue(StateOnly(RowOf(plate), RowState::kAsking));
  }

  void Waiting(const ListedPlate& plate, Clock::time_point until, bool rate_limit) override {
    if (!rate_limit) return;  // a retry's wait: the plate is still being asked
    {
      std::lock_guard lock(shared_.mutex);
      // Kept so the status line can count down the rate-limit pause; Recorded clears it once the
      // plate settles.
      shared_.rate_until = until;
    }
    Queue(StateOnly(RowOf(plate), RowState::kRateWait));
  }

  void Recorded(const ListedPlate& plate, const Settled& settled) override {
    {
      std::lock_guard lock(shared_.mutex);
      shared_.rate_until.reset();
    }
    const bool found = settled.kind == Settled::Kind::kFound;
    Queue({RowOf(plate), found ? RowState::kDone : RowState::kFailed,
           found ? settled.count : Text(), written.answered_at,
           RoundFactsOf(written.previous, written.count), written.reason});
  }

  // Found earlier in the round the run continues: done, whatever the table showed.
  void FoundBefore(const ListedPlate& plate, const list::PlateChecks& checks) {
    // Dereferencing this_round is sound here because FoundBefore is only called for plates whose
    // checks hold a check in this round.
    Queue({RowOf(plate),
           RowState::kDone,
           Text(std::to_string(checks.this_round->count)),
           checks.this_round->at,
           RoundFactsOf(checks.before, checks.this_round->count),
           {}});
  }

  // To be asked by this run: the progress counts what the run settles.
  void ToAsk(const ListedPlate& plate) { Queue(StateOnly(RowOf(plate), RowState::kWaiting)); }

  // The record just written, shown with its row.
  list::Record written;

 private:
  std::size_t RowOf(const ListedPlate& plate) const {
    // The index is the plate's offset in plan.plates, so `plate` must be an element of that
    // vector; rows maps the index to the table's row.
    return plan_.rows[static_cast<std::size_t>(&plate - plan_.plates.data())];
  }
  void Queue(RowUpdate update) {
    if (shared_.Queue(std::move(update))) ops_.UpdatesWaiting();
  }

  RunController::Shared& shared_;
  BatchWindowOps& ops_;
  const RunPlan& plan_;
};

Answer AskOnce(const ServiceSettings& service, const ListedPlate& plate, list::RunStop& stop) {
  // A fresh ExchangeStop for each ask lets Stop() end the exchange in flight; it is detached
  // before it goes out of scope.
  ExchangeStop exchange_stop;
  stop.Attach(exchange_stop);
  Answer answer = list::AskService(service.endpoint, plate.province_index, plate.plate,
                                   service.timeout_ms, exchange_stop);
  stop.Detach(exchange_stop);
  return answer;
}

// Whether the run asks `plate`, whose checks the plan holds (null: never recorded).
bool Picked(RunPick pick, const list::PlateChecks* checks) {
  switch (pick) {
    case RunPick::kUnfinished:
      // A plate never recorded, or with no found check in this round, is asked.
      return checks == nullptr || !checks->this_round;
    case RunPick::kFailed:
      return checks != nullptr && checks->failed;
    case RunPick::kAll:
      return true;
  }
  return false;
}

RunEnd RunPlates(RunController::Shared& shared, BatchWindowOps& ops, const ServiceSettings& service,
                 const RunPlan& plan) {
  list::RecordsOut out(list::RecordFormat::kCsv, plan.results_path);
  if (auto problem = out.Open()) {
    return {RunEnd::Kind::kResultsError, 0, 0, std::move(problem), {}, {}, {}};
  }
  list::RoundRule rule{
      plan.pick == RunPick::kAll ? list::RoundRule::Kind::kNew : list::RoundRule::Kind::kContinue,
      {}};
  // kRecheckAfter replaces kContinue only for kUnfinished with an age set; kFailed always
  // continues the latest round.
  if (plan.pick == RunPick::kUnfinished && plan.recheck_after) {
    rule = {list::RoundRule::Kind::kRecheckAfter, *plan.recheck_after};
  }
  // The records now in the file decide the round, so plates that another program found since the
  // table was drawn are not asked again.
  const list::RoundPlan round = list::PlanRound(out.TakeRecords(), rule, std::time(nullptr));
  RowsObserver observer(shared, ops, plan);
  list::RoundSummary summary;
  list::RoundSummary asked;
  std::vector<const ListedPlate*> to_ask;
  for (const ListedPlate& plate : plan.plates) {
    const list::PlateChecks* checks = round.Find(std::string(list::FullPlate(plate).View()));
    if (Picked(plan.pick, checks)) {
      to_ask.push_back(&plate);
      observer.ToAsk(plate);
    } else if (checks != nullptr && checks->this_round) {
      summary.Add(GbkToUtf8(list::FullPlate(plate)), checks->this_round, checks->before,
                  plate.roster_values);
      observer.FoundBefore(plate, *checks);
    }
  }
  if (to_ask.empty()) {
    return {RunEnd::Kind::kNothingToAsk, 0, 0, std::nullopt, std::move(summary), {}, round.round};
  }
  const list::ListRunCounts counts = list::RunList(
      to_ask,
      [&](const ListedPlate& plate) {
        // A pause holds the worker here before each ask; a stop while paused answers kStopped
        // without asking.
        if (!shared.WaitWhilePaused()) return Answer{Answer::Kind::kStopped, {}};
        return AskOnce(service, plate, shared.stop);
      },
      [&](const ListedPlate& plate, const Settled& settled) {
        observer.written =
            list::RecordInRound(round, plate, settled, list::LocalIsoTime(std::time(nullptr)));
        // A failed write returns false before either summary is touched, so the plate enters
        // neither.
        if (!out.Write(observer.written)) return false;
        summary.Add(observer.written, plate.roster_values);
        // `summary` holds every plate found in the round, including earlier ones; `asked` holds
        // only what this run recorded.
        asked.Add(observer.written, plate.roster_values);
        return true;
      },
      shared.stop, plan.pacing, 1, &observer);
  RunEnd end{RunEnd::Kind::kFinished, counts.found,     counts.failed, std::nullopt,
             std::move(summary),      std::move(asked), round.round};
  if (counts.write_failed) {
    end.kind = RunEnd::Kind::kWriteFailed;
    end.problem =
        list::ResultsFileProblem{list::ResultsFileProblem::Kind::kCannotWrite, plan.results_path,
                                 "cannot be written", out.WriteError(), 0};
  } else if (counts.interrupted) {
    end.kind = RunEnd::Kind::kStopped;
  }
  return end;
}

}  // namespace

RunController::RunController(std::shared_ptr<BatchWindowOps> ops, ServiceSettings service)
    : ops_(std::move(ops)), service_(std::move(service)) {}

RunController::~RunController() {
  Stop();
}

bool RunController::Start(RunPlan plan) {
  if (running_) return false;
  auto shared = std::make_shared<Shared>();
  // The lambda owns copies of everything it uses, so destroying the controller leaves it nothing
  // dangling.
  const bool started =
      StartDetachedThread([shared, ops = ops_, service = service_, plan = std::move(plan)] {
        RunEnd end = RunPlates(*shared, *ops, service, plan);
        bool tell = false;
        {
          std::lock_guard lock(shared->mutex);
          // The worker wakes the window only if no updates are waiting; otherwise the wake already
          // pending also brings the end.
          tell = shared->news.updates.empty();
          shared->news.end = std::move(end);
        }
        if (tell) ops->UpdatesWaiting();
      });
  if (!started) return false;
  // State is reset only after the thread has started, so a failed Start leaves the earlier run's
  // values in place.
  shared_ = std::move(shared);
  running_ = true;
  settled_in_run_ = 0;
  started_at_ = Clock::now();
  paused_for_ = {};
  paused_since_.reset();
  return true;
}

void RunController::Pause() {
  if (!shared_) return;
  if (!paused_since_) paused_since_ = Clock::now();
  std::lock_guard lock(shared_->mutex);
  shared_->paused = true;
}

void RunController::GoOn() {
  if (!shared_) return;
  // The pause's length is added and paused_since_ cleared in one step, so RunningTime leaves that
  // pause out.
  if (paused_since_) paused_for_ += Clock::now() - *std::exchange(paused_since_, std::nullopt);
  {
    std::lock_guard lock(shared_->mutex);
    shared_->paused = false;
  }
  shared_->pause_changed.notify_all();
}

void RunController::Stop() {
  if (!shared_) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->stopping = true;
  }
  shared_->pause_changed.notify_all();
  shared_->stop.Stop();
}

bool RunController::Paused() const {
  if (!shared_ || !running_) return false;
  std::lock_guard lock(shared_->mutex);
  return shared_->paused;
}

std::optional<Clock::time_point> RunController::RateWaitUntil() const {
  if (!shared_ || !running_) return std::nullopt;
  std::lock_guard lock(shared_->mutex);
  return shared_->rate_until;
}

RunNews RunController::TakeUpdates() {
  if (!shared_) return {};
  RunNews news;
  {
    std::lock_guard lock(shared_->mutex);
    news = std::exchange(shared_->news, RunNews{});
  }
  for (const RowUpdate& update : news.updates) {
    // Counts each update that reaches kDone or kFailed; the other states pass on the way.
    if (update.state == RowState::kDone || update.state == RowState::kFailed) ++settled_in_run_;
  }
  // Once the end is taken, the run counts as over, and Paused and RateWaitUntil read false or
  // nothing.
  if (news.end) running_ = false;
  return news;
}

Clock::duration RunController::RunningTime(Clock::time_point now) const {
  // While paused, the clock stops at the pause's start: started at t=0, an earlier 10 s pause, and
  // paused since t=50 gives 50 - 0 - 10 = 40 s.
  const Clock::time_point paused_until = paused_since_ ? *paused_since_ : now;
  return paused_until - started_at_ - paused_for_;
}

StatusFacts StatusFactsOf(const BatchModel& model, const RunController& run,
                          Clock::time_point now) {
  StatusFacts facts;
  facts.done = model.Tally().done;
  facts.total = model.Tally().total;
  if (!run.Running()) return facts;
  facts.paused = run.Paused();
  // A limit whose end has passed shows no countdown; 1.2 s left rounds up to 2.
  if (const auto until = run.RateWaitUntil(); until && *until > now) {
    facts.rate_wait_seconds = std::chrono::ceil<std::chrono::seconds>(*until - now).count();
  }
  const std::chrono::duration<double> elapsed = run.RunningTime(now);
  // The plates left are the model's total minus done, at the pace of this run's settled plates
  // over its unpaused time.
  facts.left_seconds = EstimateLeft(run.SettledInRun(), elapsed.count(), facts.total - facts.done);
  return facts;
}

}  // namespace vq::batch
