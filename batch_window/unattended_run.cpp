/*
 * Runs a list's round with no window. It opens the list and builds a RunPlan holding every plate.
 * It drives a RunController on this thread until the controller reports an end, then appends one
 * log entry and, for a finished run, tells the office robot. RunToEnd alternates between
 * TakeUpdates and blocking in WaitingOps, which the controller wakes through UpdatesWaiting. The
 * log outcome and the exit code follow from RunEnd's kind and the round's counts.
 */
#include "batch_window/unattended_run.h"

#include <condition_variable>
#include <ctime>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <variant>

#include "batch_window/batch_texts.h"
#include "batch_window/list_file.h"
#include "batch_window/robot_settings.h"
#include "batch_window/run_controller.h"
#include "batch_window/run_log_file.h"
#include "batch_window/status_line.h"
#include "list_engine/local_time.h"
#include "notify/round_news.h"
#include "text/gbk_utf8.h"
#include "text/text_ops.h"

namespace vq::batch {
namespace {

constexpr int kExitDone = 0;
constexpr int kExitFileProblem = 3;
constexpr int kExitSomeFailed = 6;

// Wakes the waiting thread when the run has news.
class WaitingOps final : public BatchWindowOps {
 public:
  // The flag is set under the lock before notifying, so a signal sent before Wait is entered is
  // not lost: Wait then returns at once.
  void UpdatesWaiting() override {
    {
      std::lock_guard lock(mutex_);
      waiting_ = true;
    }
    changed_.notify_one();
  }
  void Wait() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return waiting_; });
    // Clearing the flag makes the next Wait block until a new signal. Signals arriving between
    // waits collapse into one wake.
    waiting_ = false;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  bool waiting_ = false;
};

RunEnd RunToEnd(const BatchWindowSetup& setup, RunPlan plan) {
  auto ops = std::make_shared<WaitingOps>();
  RunController run(ops, setup.service);
  // A run that will not start is reported as stopped, with zero counts.
  if (!run.Start(std::move(plan))) {
    RunEnd failed;
    failed.kind = RunEnd::Kind::kStopped;
    return failed;
  }
  for (;;) {
    // Updates are taken before waiting, so news already there is not slept through. The loop ends
    // only when news carries an end.
    RunNews news = run.TakeUpdates();
    if (news.end) return std::move(*news.end);
    ops->Wait();
  }
}

// The office robot to tell and its secret: the one named on the command line, else the one saved
// for the list. The environment's secret, when set, wins over a saved one.
struct RobotToTell {
  notify::RobotAddress address;
  std::string secret;
};

std::optional<RobotToTell> RobotOf(const BatchWindowSetup& setup) {
  // An empty environment secret lets a saved one stand.
  std::string secret = notify::SecretFromEnvironment();
  if (setup.notify_robot) return RobotToTell{*setup.notify_robot, std::move(secret)};
  std::optional<RobotSettings> saved = LoadRobotSettings(setup.settings_folder, setup.list_path);
  if (!saved) return std::nullopt;
  auto read = notify::ReadRobotAddress(saved->address);
  // An address the dialog never saved (the file changed by hand) tells nobody.
  auto* address = std::get_if<notify::RobotAddress>(&read);
  // The saved address read as something other than a RobotAddress.
  if (address == nullptr) return std::nullopt;
  return RobotToTell{std::move(*address),
                     secret.empty() ? std::move(saved->secret) : std::move(secret)};
}

// The run's news to the office's robot (nothing when it has none): what came of it, for the log.
std::string TellRobot(const RobotToTell& robot, const RunEnd& end) {
  // Only the plates this run asked are sent, with the round's start.
  const notify::NewsOutcome outcome =
      notify::SendRoundNews(robot.address, robot.secret, end.asked, end.round);
  const Text name = Utf8ToGbk(std::string(notify::RobotName(robot.address.robot)));
  switch (outcome.kind) {
    case notify::NewsOutcome::Kind::kNoNews:
      return {};
    case notify::NewsOutcome::Kind::kSent:
      // A leading space joins the robot's outcome to the summary already in the entry's text.
      return " " + GbkToUtf8(RobotToldText(name));
    case notify::NewsOutcome::Kind::kFailed:
      return " " + GbkToUtf8(RobotNotToldText(name, Utf8ToGbk(outcome.reason)));
  }
  return {};
}

RunLogEntry::Outcome OutcomeOf(const RunEnd& end) {
  using Outcome = RunLogEntry::Outcome;
  switch (end.kind) {
    case RunEnd::Kind::kFinished:
      return Outcome::kFinished;
    case RunEnd::Kind::kNothingToAsk:
      return Outcome::kNothingToAsk;
    case RunEnd::Kind::kStopped:
      return Outcome::kStopped;
    case RunEnd::Kind::kResultsError:
      // An end without a problem counts as kResultsProblem.
      return end.problem && end.problem->kind == list::ResultsFileProblem::Kind::kBusy
                 ? Outcome::kResultsBusy
                 : Outcome::kResultsProblem;
    case RunEnd::Kind::kWriteFailed:
      return Outcome::kResultsProblem;
  }
  return Outcome::kStopped;
}

}  // namespace

UnattendedOutcome RunUnattended(const BatchWindowSetup& setup) {
  RunLogEntry entry;
  // The time is taken before the list is opened, so it marks the run's start.
  entry.at = list::LocalIsoTime(std::time(nullptr));
  const std::string log = RunLogPathFor(setup.list_path);
  const OpenedList opened = OpenListFile(setup.list_path);
  // A list that cannot be read is logged with zero counts and nothing is asked.
  if (!opened.read) {
    entry.outcome = RunLogEntry::Outcome::kListProblem;
    entry.text = setup.list_path + ": " + GbkToUtf8(opened.error);
    AppendRunLog(log, entry);
    return {kExitFileProblem, std::nullopt};
  }
  // Nobody is there to be asked about lines that are no plates: they are left out, and said so.
  RunPlan plan;
  plan.plates = opened.list.plates;
  // Each plate is its own row, numbered 0 to n−1.
  for (std::size_t i = 0; i < plan.plates.size(); ++i) plan.rows.push_back(i);
  plan.results_path = ResultsPathFor(setup.list_path);
  plan.recheck_after = setup.recheck_after;
  plan.pacing = setup.pacing;
  entry.plates = static_cast<std::int64_t>(plan.plates.size());

  const RunEnd end = RunToEnd(setup, std::move(plan));
  entry.outcome = OutcomeOf(end);
  // asked counts this run alone, while rose and failed come from the round so far.
  entry.asked = end.found + end.failed;
  entry.rose = end.summary.more;
  entry.failed = end.summary.failed;
  Text said;
  switch (end.kind) {
    case RunEnd::Kind::kResultsError:
    case RunEnd::Kind::kWriteFailed:
      said = end.problem ? ResultsProblemText(*end.problem) : Text();
      break;
    case RunEnd::Kind::kNothingToAsk:
      said = NothingLeftText();
      break;
    case RunEnd::Kind::kFinished:
    case RunEnd::Kind::kStopped:
      said = Summarize(end.summary, end.kind == RunEnd::Kind::kStopped).Shown();
      break;
  }
  // Skipped lines are reported whatever the outcome was.
  if (!opened.list.problems.empty()) {
    said = TextJoin(
        {said, " ", SkippedLinesText(static_cast<std::int64_t>(opened.list.problems.size()))});
  }
  entry.text = GbkToUtf8(said);
  // Only a finished run tells the robot. What came of it is added to the log text before the line
  // is written.
  if (end.kind == RunEnd::Kind::kFinished) {
    if (const auto robot = RobotOf(setup)) entry.text += TellRobot(*robot, end);
  }
  AppendRunLog(log, entry);
  UnattendedOutcome outcome{kExitDone, NewsOfRun(end.asked)};
  // A file problem takes precedence over failures: a write failure with 2 failed plates exits with
  // the file-problem code. The failure test uses the round's failed count, so a run with nothing
  // to ask still exits with the some-failed code when an earlier run failed.
  if (entry.outcome == RunLogEntry::Outcome::kResultsBusy ||
      entry.outcome == RunLogEntry::Outcome::kResultsProblem) {
    outcome.exit_code = kExitFileProblem;
  } else if (entry.failed > 0) {
    outcome.exit_code = kExitSomeFailed;
  }
  return outcome;
}

}  // namespace vq::batch
