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
#include <string>
#include <vector>

#include "batch_window/list_file.h"
#include "tests/batch_window/counting_service.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Utf8;
constexpr auto kUpperBound = std::chrono::seconds(30);

// Wakes the test's thread when updates wait.
class SignalOps final : public BatchWindowOps {
 public:
  void UpdatesWaiting() override {
    {
      std::lock_guard lock(mutex_);
      ++calls_;
    }
    changed_.notify_all();
  }
  // Blocks until a call after `seen` came or the bound passed; the calls so far.
  int WaitPast(int seen) {
    std::unique_lock lock(mutex_);
    changed_.wait_for(lock, kUpperBound, [&] { return calls_ > seen; });
    return calls_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  int calls_ = 0;
};

struct Fixture {
  test::Folder folder;
  test::CountingService service;
  std::shared_ptr<SignalOps> ops = std::make_shared<SignalOps>();
  RunController run{ops, {Text(service.Server().Endpoint()), 10000}};
  BatchModel model;
  std::vector<RowState> states_seen;
  int seen = 0;

  std::string ListPath() const { return (folder / "fleet.txt").string(); }

  // Writes the list and fills the model from it; the plan of every row.
  RunPlan Open(std::u8string_view list) {
    test::WriteWhole(folder / "fleet.txt", std::string(Utf8(list)));
    const OpenedList opened = OpenListFile(ListPath());
    EXPECT_TRUE(opened.read);
    model.Reset(RowsOfList(opened.list, AnsweredIn(ResultsPathFor(ListPath()))));
    RunPlan plan;
    plan.plates = opened.list.plates;
    for (std::size_t i = 0; i < plan.plates.size(); ++i) plan.rows.push_back(i);
    plan.results_path = ResultsPathFor(ListPath());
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
      for (const RowUpdate& update : news.updates) states_seen.push_back(update.state);
      std::vector<std::size_t> changed;
      (void)model.Apply(news.updates, changed);
      if (news.end) return news.end;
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
  // The unusable answer was retried, the others asked once.
  const std::map<std::string, int> asked = {
      {"A00001", 1}, {"A00002", 1}, {"N00003", 4}, {"A00004", 1}};
  EXPECT_EQ(f.service.Asked(), asked);

  const std::vector<std::string> lines = f.ResultLines();
  ASSERT_EQ(lines.size(), 5u);
  EXPECT_EQ(lines[0], "\xEF\xBB\xBFprovince,plate,count,outcome,answered_at");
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
  plan.skip_answered = false;
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.Pump());
  EXPECT_EQ(f.service.Asked(),
            (std::map<std::string, int>{{"A00001", 2}, {"A00002", 2}, {"A00003", 2}}));
  EXPECT_EQ(f.ResultLines().size(), 1u + 3u + 3u);
}

TEST(RunController, WaitsOutTheRateLimit) {
  Fixture f;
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
  const RunPlan plan = f.Open(u8"京H00001\n京A00002\n京A00003\n");
  ASSERT_TRUE(f.run.Start(plan));
  ASSERT_TRUE(f.service.Server().WaitForRequests(1));
  f.run.Pause();
  EXPECT_TRUE(f.run.Paused());
  EXPECT_EQ(GbkToUtf8(StatusLine(StatusFactsOf(f.model, f.run, list::Clock::now()))),
            Utf8(u8"0/3 · 已暂停"));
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
  std::filesystem::create_directory(f.folder / "fleet.results.csv");
  ASSERT_TRUE(f.run.Start(plan));
  const auto end = f.Pump();
  ASSERT_TRUE(end);
  EXPECT_EQ(end->kind, RunEnd::Kind::kResultsError);
  EXPECT_FALSE(end->error.View().empty());
  EXPECT_TRUE(f.service.Asked().empty());
}

TEST(RunController, StartsOneRunAtATime) {
  Fixture f;
  const RunPlan plan = f.Open(u8"京H00001\n");
  ASSERT_TRUE(f.run.Start(plan));
  EXPECT_FALSE(f.run.Start(plan));
  f.run.Stop();
  ASSERT_TRUE(f.Pump());
  EXPECT_TRUE(f.run.Start(plan));
  f.run.Stop();
  ASSERT_TRUE(f.Pump());
}

}  // namespace
}  // namespace vq::batch
