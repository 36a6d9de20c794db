// The batch window's run against the tests' loopback service: every plate asked once and
// recorded as it comes, the rate limit waited out, pause and go on, stop, a results file that
// cannot be used. The test's thread stands in for the window's: it takes the queued updates.
#include "batch_window/run_controller.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "batch_window/list_file.h"
#include "batch_window/round_news.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/rounds.h"
#include "tests/batch_window/cli_run.h"
#include "tests/batch_window/counting_service.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Utf8;
// Upper bound for every wait here; reaching it means the run stalled, and the test fails rather
// than hanging.
constexpr auto kUpperBound = std::chrono::seconds(30);

// Wakes the test's thread when updates wait.
class SignalOps final : public BatchWindowOps {
 public:
  // Called from the run's side when updates are queued. It counts under the lock and then wakes
  // WaitPast. Because calls are counted rather than flagged, a call that comes between TakeUpdates
  // and WaitPast is not lost: calls_ is already past seen, so the wait returns at once.
  void UpdatesWaiting() override {
    {
      std::lock_guard lock(mutex_);
      ++calls_;
    }
    changed_.notify_all();
  }
  // Blocks until a call after `seen` came or the bound passed; the calls so far.
  int WaitPast(int seen) {
    // Returns the count even on timeout; Pump's own deadline then decides whether to give up.
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kUpperBound, [&] { return calls_ > seen; });
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int calls_ = 0;
};

// Members are built in declaration order and destroyed in reverse. So ops and service exist before
// run uses them, and run is gone before the service it talks to.
struct Fixture {
  test::Folder folder;
  test::CountingService service;
  std::shared_ptr<SignalOps> ops = std::make_shared<SignalOps>();
  RunController run{ops, {Text(service.Server().Endpoint()), 10000}};
  BatchModel model;
  std::vector<RowState> states_seen;
  // How many UpdatesWaiting calls Pump has already answered.
  int seen = 0;

  std::string ListPath() const { return (folder / "fleet.txt").string(); }

  // Writes the list and fills the model from it; the plan of every row.
  RunPlan Open(std::u8string_view list) {
    test::WriteWhole(folder / "fleet.txt", std::string(Utf8(list)));
    const OpenedList opened = OpenListFile(ListPath());
    EXPECT_TRUE(opened.read);
    // Rows come from the list together with whatever the results file already holds, so opening
    // the list again shows earlier records.
    model.Reset(RowsOfList(opened.list.plates, ReadResults(ResultsPathFor(ListPath()))));
    RunPlan plan;
    plan.plates = opened.list.plates;
    // Every row of the list goes into the plan; pick is left at its default, and tests that need
    // it set kAll or kFailed.
    for (std::size_t i = 0; i < plan.plates.size(); ++i) plan.rows.push_back(i);
    plan.results_path = ResultsPathFor(ListPath());
    // Short pacing keeps the tests fast: no pause between plates, a 50 ms rate wait and a 10 ms
    // retry wait.
    plan.pacing.pause = std::chrono::milliseconds(0);
    plan.pacing.rate_wait = std::chrono::milliseconds(50);
    plan.pacing.retry_wait = std::chrono::milliseconds(10);
    return plan;
  }

  // Takes the updates until `done` holds or the run ends; the run's end, if it came.
  std::optional<RunEnd> Pump(const std::function<bool()>& done = [] { return false; }) {
    const auto deadline = std::chrono::steady_clock::now() + kUpperBound;
    while (std::chrono::steady_clock::now() < deadline) {
      RunNews news = run.TakeUpdates();
      // Keeps every state it passes through, so a brief one such as kRateWait can be checked after
      // the run.
      for (const RowUpdate& update : news.updates) states_seen.push_back(update.state);
      std::vector<std::size_t> changed;
      (void)model.Apply(news.updates, changed);
      // The end is returned only after that batch's updates are applied, so the model is complete
      // when the test looks at it.
      if (news.end) return news.end;
      // Checked after applying, so a predicate on the model sees the latest state; nullopt then
      // means "got there" rather than "run ended".
      if (done()) return std::nullopt;
      seen = ops->WaitPast(seen);
    }
    ADD_FAILURE() << "the run did not get there in time";
    return std::nullopt;
  }

  std::vector<std::string> ResultLines() const {
    const std::string whole = test::ReadWhole(ResultsPathFor(ListPath()));
    std::vector<std::string> lines;
    for (std::size_t start = 0; start < whole.size();) {
      const std::size_t end = whole.find("\r\n", start);
      if (end == std::string::npos) break;
      lines.push_back(whole.substr(start, end - start));
      start = end + 2;
    }
    return lines;
  }
};

TEST(RunController, AsksEveryPlateOnceAndRecordsEach) {
  Fixture f;
  // N00003 is the plate the service answers unusably. It is asked four times in all, then recorded
  // as failed with an empty count; the other three are found. Row 3, A00004, has count 4 and
  // kFirst because there is no earlier round.
  const RunPlan plan = f.Open(u8"京A00001\n京A00002\n沪N00003\n京A00004\n");
  ASSERT_TRUE(f.run.Start(plan));
  EXPECT_TRUE(f.run.Running());
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RunEnd::Kind::kFinished);
  EXPECT_EQ(end->found, 3);
  EXPECT_EQ(end->failed, 1);
  EXPECT_FALSE(f.run.Running());
  EXPECT_EQ(f.model.Tally().done, 4);
  EXPECT_EQ(f.model.Tally().failed, 1);
  EXPECT_EQ(GbkToUtf8(CellText(f.model.Row(3), Column::kCount)), "4");
  EXPECT_EQ(f.model.Row(3).change, Change::kFirst);
  EXPECT_EQ(end->summary.first, 3);
  EXPECT_EQ(end->summary.failed, 1);
  // The unusable answer was retried, the others asked once.
  const std::map<std::string, int> asked = {
      {"A00001", 1}, {"A00002", 1}, {"N00003", 4}, {"A00004", 1}};
  EXPECT_EQ(f.service.Asked(), asked);

  const std::vector<std::string> lines = f.ResultLines();
  // Header plus one record per plate.
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "\xEF\xBB\xBF" + std::string(list::kCsvHeader));
  EXPECT_TRUE(lines[1].starts_with(std::string(Utf8(u8"京,A00001,1,found,"))));
  EXPECT_TRUE(lines[3].starts_with(std::string(Utf8(u8"沪,N00003,,failed,"))));
}

TEST(RunController, GoesOnWhereTheResultsEndAndANewRoundAsksAll) {
  Fixture f;
  RunPlan plan = f.Open(u8"京A00001\n京A00002\n");
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.Pump());
  // Opened again: the rows show what was found, and a run asks nothing.
  plan = f.Open(u8"京A00001\n京A00002\n京A00003\n");
  EXPECT_EQ(f.model.Tally().done, 2);
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.Pump());
  EXPECT_EQ(f.service.Asked(),
            (std::map<std::string, int>{{"A00001", 1}, {"A00002", 1}, {"A00003", 1}}));
  plan.pick = RunPick::kAll;
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.Pump());
  EXPECT_EQ(f.service.Asked(),
            (std::map<std::string, int>{{"A00001", 2}, {"A00002", 2}, {"A00003", 2}}));
  EXPECT_EQ(f.ResultLines().size(), 1u + 3u + 3u);
}

TEST(RunController, RetriesTheFailedAloneAndAsksNothingWhenNothingIsLeft) {
  Fixture f;
  RunPlan plan = f.Open(u8"京A00001\n沪N00003\n");
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.Pump());
  // Only N00003 is asked again. It fails four more times, giving 8 asks in all, while row 0 stays
  // done.
  plan.pick = RunPick::kFailed;
  ASSERT_TRUE(f.run.Start(plan));
  auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RunEnd::Kind::kFinished);
  EXPECT_EQ(end->failed, 1);
  EXPECT_EQ(f.service.Asked(), (std::map<std::string, int>{{"A00001", 1}, {"N00003", 8}}));
  EXPECT_EQ(f.model.Row(0).state, RowState::kDone);

  // Every plate of this list was found in the round: no run, and no round begun.
  plan = f.Open(u8"京A00001\n");
  ASSERT_TRUE(f.run.Start(plan));
  end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RunEnd::Kind::kNothingToAsk);
  EXPECT_EQ(f.service.Asked().at("A00001"), 1);
  // Header, the first run's two records, and one more for the retried plate; the kNothingToAsk run
  // adds nothing.
  EXPECT_EQ(f.ResultLines().size(), 1u + 2u + 1u);
}

// The round of each record of the results file (its sixth cell; no cell here is quoted).
std::vector<std::string> RoundsOf(const std::vector<std::string>& lines) {
  std::vector<std::string> rounds;
  for (std::size_t i = 1; i < lines.size(); ++i) {
    std::size_t at = 0;
    // Steps past five commas to the sixth cell. Worked example: "京,A00001,1,found,T,R,,,," gives
    // R.
    for (int cell = 0; cell < 5; ++cell) at = lines[i].find(',', at) + 1;
    rounds.push_back(lines[i].substr(at, lines[i].find(',', at) - at));
  }
  return rounds;
}

TEST(RunController, ANewRoundShowsWhatChangedSinceTheLast) {
  Fixture f;
  // Per the expectations below, across the two rounds U00001 goes 1→3 (+2, kMore), D00003 goes 3→2
  // (-1, kFewer), and A00005 stays at 5. N00007 fails both times, so it is kNotChecked with no
  // previous count.
  RunPlan plan = f.Open(u8"京U00001\n京D00003\n京A00005\n沪N00007\n");
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.Pump());
  plan = f.Open(u8"京U00001\n京D00003\n京A00005\n沪N00007\n");
  plan.pick = RunPick::kAll;
  ASSERT_TRUE(f.run.Start(plan));
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(f.service.Asked().at("U00001"), 2);
  EXPECT_EQ(f.service.Asked().at("D00003"), 2);

  struct Expected {
    const char* count;
    Change change;
    const char* change_text;
    const char* previous;
  };
  const std::vector<Expected> expected = {
      {"3", Change::kMore, "+2", "1"},
      {"2", Change::kFewer, "-1", "3"},
      {"5", Change::kSame, nullptr, "5"},
      {"", Change::kNotChecked, "", ""},
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const BatchRow& row = f.model.Row(i);
    EXPECT_EQ(GbkToUtf8(CellText(row, Column::kCount)), expected[i].count) << i;
    EXPECT_EQ(row.change, expected[i].change) << i;
    // A null change_text leaves the kSame row's change cell unchecked.
    if (expected[i].change_text != nullptr) {
      EXPECT_EQ(GbkToUtf8(CellText(row, Column::kChange)), expected[i].change_text) << i;
    }
    EXPECT_EQ(row.previous.count.View(), expected[i].previous) << i;
  }
  EXPECT_EQ(f.model.Tally().more, 1);
  EXPECT_EQ(end->summary.more, 1);
  EXPECT_EQ(end->summary.fewer, 1);
  EXPECT_EQ(end->summary.same, 1);
  EXPECT_EQ(end->summary.first, 0);
  EXPECT_EQ(end->summary.failed, 1);
  ASSERT_EQ(end->summary.risen.size(), 1u);
  EXPECT_EQ(end->summary.risen[0].plate, Utf8(u8"京U00001"));

  // Opened once more: the second round's rows as they were shown.
  (void)f.Open(u8"京U00001\n京D00003\n京A00005\n沪N00007\n");
  EXPECT_EQ(f.model.Row(0).change, Change::kMore);
  EXPECT_EQ(GbkToUtf8(CellText(f.model.Row(1), Column::kChange)), "-1");
  EXPECT_EQ(f.model.Row(3).state, RowState::kFailed);

  // Eight records: the first four share one round, the last four share another.
  const std::vector<std::string> rounds = RoundsOf(f.ResultLines());
  ASSERT_EQ(rounds.size(), 8u);
  EXPECT_NE(rounds[0], rounds[4]);
  for (std::size_t i = 0; i < rounds.size(); ++i) EXPECT_EQ(rounds[i], rounds[i < 4 ? 0 : 4]);
}

// A roster's people go with its plates into the round's news (the notification, the robot).
TEST(RunController, ARoundsNewsNamesWhomTheRosterPutsBesideThePlate) {
  Fixture f;
  // Per the expectation below, the risen plate's who joins department and driver with a space, and
  // a row with no department gives only the driver. The news body begins with the plate, then who
  // in full-width brackets, then the change.
  const std::u8string_view roster = u8"车牌号,部门,司机\n京U00001,运输部,张三\n沪N00007,,李四\n";
  ASSERT_TRUE(f.run.Start(f.Open(roster)));
  ASSERT_TRUE(f.Pump());
  RunPlan plan = f.Open(roster);
  plan.pick = RunPick::kAll;
  ASSERT_TRUE(f.run.Start(plan));
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  ASSERT_EQ(end->asked.risen.size(), 1u);
  EXPECT_EQ(end->asked.risen[0].who, Utf8(u8"运输部 张三"));
  ASSERT_EQ(end->asked.failed_plates.size(), 1u);
  EXPECT_EQ(end->asked.failed_plates[0].who, Utf8(u8"李四"));
  const std::optional<DesktopNews> news = NewsOfRun(end->asked);
  ASSERT_TRUE(news);
  EXPECT_EQ(GbkToUtf8(news->body).rfind(Utf8(u8"京U00001（运输部 张三） (+2)"), 0), 0u)
      << GbkToUtf8(news->body);
}

// The real command line in the test's folder, run to its end: its exit code.
std::optional<int> RunCli(const Fixture& f, std::vector<std::string> arguments) {
  return test::RunProgramIn(f.folder, VQ_CLI_PROGRAM, std::move(arguments));
}

TEST(RunController, TheCommandLineAndTheWindowContinueEachOthersRounds) {
  Fixture f;
  RunPlan plan = f.Open(u8"京A00001\n京A00002\n");
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.Pump());
  // The list grows; the command line continues the window's round: only the new plate is asked.
  (void)f.Open(u8"京A00001\n京A00002\n京A00003\n");
  // Both programs append to the same fleet.results.csv, so each sees the other's round.
  const std::vector<std::string> common = {"--out",          "fleet.results.csv", "--service",
                                           f.service.Host(), "--pause",           "0"};
  std::vector<std::string> go_on = {"--batch", "fleet.txt"};
  go_on.insert(go_on.end(), common.begin(), common.end());
  EXPECT_EQ(RunCli(f, go_on), 0) << test::ReadWhole(f.folder / "stderr");
  EXPECT_EQ(f.service.Asked(),
            (std::map<std::string, int>{{"A00001", 1}, {"A00002", 1}, {"A00003", 1}}));

  // The command line begins a new round with the first plate; the window continues it.
  test::WriteWhole(f.folder / "first.txt", std::string(Utf8(u8"京A00001\n")));
  std::vector<std::string> new_round = {"--batch", "first.txt", "--new-round"};
  new_round.insert(new_round.end(), common.begin(), common.end());
  EXPECT_EQ(RunCli(f, new_round), 0) << test::ReadWhole(f.folder / "stderr");
  // The command line's new round holds only A00001. The reopened window shows it done and
  // unchanged, and shows A00002 waiting. The window's run then asks A00002 and A00003 in that same
  // round, so all three come out kSame.
  plan = f.Open(u8"京A00001\n京A00002\n京A00003\n");
  EXPECT_EQ(f.model.Row(0).state, RowState::kDone);
  EXPECT_EQ(f.model.Row(0).change, Change::kSame);
  EXPECT_EQ(f.model.Row(1).state, RowState::kWaiting);
  ASSERT_TRUE(f.run.Start(plan));
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->summary.same, 3);
  EXPECT_EQ(f.service.Asked(),
            (std::map<std::string, int>{{"A00001", 2}, {"A00002", 2}, {"A00003", 2}}));
  // Records 0–2 belong to the first round, records 3–5 to the one the command line began.
  const std::vector<std::string> rounds = RoundsOf(f.ResultLines());
  ASSERT_EQ(rounds.size(), 6u);
  EXPECT_EQ(rounds[2], rounds[0]);
  EXPECT_NE(rounds[3], rounds[0]);
  EXPECT_EQ(rounds[5], rounds[3]);
}

TEST(RunController, WaitsOutTheRateLimit) {
  Fixture f;
  // The service answers R00001 with a rate limit first. The run waits rate_wait and asks again, so
  // R00001 is asked twice and passes through kRateWait.
  const RunPlan plan = f.Open(u8"京R00001\n京A00002\n");
  ASSERT_TRUE(f.run.Start(plan));
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->found, 2);
  EXPECT_EQ(f.service.Asked(), (std::map<std::string, int>{{"R00001", 2}, {"A00002", 1}}));
  EXPECT_NE(std::find(f.states_seen.begin(), f.states_seen.end(), RowState::kRateWait),
            f.states_seen.end());
}

TEST(RunController, PausesAfterTheQueryInFlightAndGoesOn) {
  Fixture f;
  // The service holds H00001 until Let. Pausing after the request has reached it leaves that query
  // in flight while no new one starts.
  const RunPlan plan = f.Open(u8"京H00001\n京A00002\n京A00003\n");
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.service.Server().WaitForRequests(1));
  f.run.Pause();
  EXPECT_TRUE(f.run.Paused());
  EXPECT_EQ(GbkToUtf8(StatusLine(StatusFactsOf(f.model, f.run, list::Clock::now()))),
            Utf8(u8"0/3 · 已暂停"));
  // The time paused does not count towards the run's pace.
  const auto paused_at = f.run.RunningTime(list::Clock::now());
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_EQ(f.run.RunningTime(list::Clock::now()), paused_at);
  f.service.Server().Let("H00001");
  // The held query is answered and recorded although the run is paused.
  ASSERT_FALSE(f.Pump([&] { return f.model.Row(0).state == RowState::kDone; }));
  f.run.GoOn();
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RunEnd::Kind::kFinished);
  EXPECT_EQ(f.service.Asked(),
            (std::map<std::string, int>{{"H00001", 1}, {"A00002", 1}, {"A00003", 1}}));
}

TEST(RunController, StopEndsTheExchangeAndKeepsTheRecordsWhole) {
  Fixture f;
  const RunPlan plan = f.Open(u8"京A00001\n京H00002\n京A00003\n");
  ASSERT_TRUE(f.run.Start(plan));
  // Two requests have reached the service: A00001 is answered and H00002 is held. Stop ends the
  // exchange, so H00002 is never recorded, and SettleUnfinished puts it back to waiting.
  ASSERT_TRUE(f.service.Server().WaitForRequests(2));
  f.run.Stop();
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RunEnd::Kind::kStopped);
  std::vector<std::size_t> changed;
  (void)f.model.SettleUnfinished(changed);
  EXPECT_EQ(f.model.Row(1).state, RowState::kWaiting);
  EXPECT_EQ(f.ResultLines().size(), 2u);  // the header and the first plate
}

TEST(RunController, SaysWhenTheResultsFileCannotBeUsed) {
  Fixture f;
  RunPlan plan = f.Open(u8"京A00001\n");
  // A folder at the results file's path cannot be opened as a file. The run ends with kCannotOpen
  // before asking anything.
  std::filesystem::create_directory(f.folder / "fleet.results.csv");
  ASSERT_TRUE(f.run.Start(plan));
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RunEnd::Kind::kResultsError);
  ASSERT_TRUE(end->problem);
  EXPECT_EQ(end->problem->kind, list::ResultsFileProblem::Kind::kCannotOpen);
  EXPECT_TRUE(f.service.Asked().empty());
}

TEST(RunController, StartsOneRunAtATime) {
  Fixture f;
  const RunPlan plan = f.Open(u8"京H00001\n");
  ASSERT_TRUE(f.run.Start(plan));
  // A second Start while the held query is still running is refused. After Stop and the run's end,
  // Start is accepted again; the last Stop and Pump leave no run behind when the fixture is
  // destroyed.
  EXPECT_FALSE(f.run.Start(plan));
  f.run.Stop();
  ASSERT_TRUE(f.Pump());
  EXPECT_TRUE(f.run.Start(plan));
  f.run.Stop();
  ASSERT_TRUE(f.Pump());
}

}  // namespace
}  // namespace vq::batch
