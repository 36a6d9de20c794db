// The pacing of a run against a stepped clock: what is asked when, and what each wait was.
#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "list_engine/list_run.h"
#include "list_engine/pacing.h"

namespace vq::list {
namespace {

using std::chrono::milliseconds;
using std::chrono::seconds;

// A clock that jumps to the end of each wait, and can be told to interrupt at a given wait.
class SteppedWaiter : public Waiter {
 public:
  Clock::time_point Now() override { return now_; }
  bool WaitUntil(Clock::time_point until) override {
    // The check comes before the push, so InterruptAtWait(0) refuses the very first wait and
    // InterruptAtWait(1) lets one wait pass and refuses the second; a refused wait neither records
    // anything nor moves the clock.
    if (waits_.size() == interrupt_at_) return false;
    // A deadline already passed is recorded as a zero or negative wait, and the clock does not go
    // back.
    waits_.push_back(until - now_);
    if (until > now_) now_ = until;
    return true;
  }
  void InterruptAtWait(std::size_t index) { interrupt_at_ = index; }
  [[nodiscard]] const std::vector<Clock::duration>& Waits() const { return waits_; }
  // Measured from the zero time point the clock starts at, so asks compare as plain offsets such
  // as seconds(30).
  [[nodiscard]] Clock::duration Elapsed() const { return now_ - Clock::time_point{}; }

 private:
  Clock::time_point now_{};
  std::vector<Clock::duration> waits_;
  // SIZE_MAX means no wait is refused, since the list of waits never grows that large.
  std::size_t interrupt_at_ = SIZE_MAX;
};

// Answers from a script, noting the clock at each question.
class ScriptedService {
 public:
  ScriptedService(SteppedWaiter& waiter, std::deque<Answer::Kind> script)
      : waiter_(waiter), script_(std::move(script)) {}
  Answer Ask() {
    asked_at_.push_back(waiter_.Elapsed());
    // An exhausted or empty script answers found, so each script lists only the answers before
    // success.
    if (script_.empty()) return {Answer::Kind::kFound, "7"};
    const Answer::Kind kind = script_.front();
    script_.pop_front();
    // Only a found answer carries a count; every other kind comes with an empty Text.
    return {kind, kind == Answer::Kind::kFound ? Text("7") : Text()};
  }
  [[nodiscard]] const std::vector<Clock::duration>& AskedAt() const { return asked_at_; }

 private:
  SteppedWaiter& waiter_;
  std::deque<Answer::Kind> script_;
  std::vector<Clock::duration> asked_at_;
};

// Gives the waits the expected times below are added from: a 2 s pause between plates, 30 s after
// a rate limit, 5 s before the first retry, and three retries.
Pacing TestPacing() {
  Pacing pacing;
  pacing.pause = seconds(2);
  pacing.rate_wait = seconds(30);
  pacing.retry_wait = seconds(5);
  pacing.retries = 3;
  return pacing;
}

using K = Answer::Kind;

TEST(Pacing, RetriesAnUnusableAnswerWithDoublingWaitsThenGivesUp) {
  SteppedWaiter waiter;
  ScriptedService service(waiter, {K::kNoAnswer, K::kNoAnswer, K::kNoAnswer, K::kNoAnswer});
  RateGate gate;
  const Settled settled =
      AskUntilSettled([&] { return service.Ask(); }, gate, waiter, TestPacing());
  EXPECT_EQ(settled.kind, Settled::Kind::kFailed);
  // Three retries mean four asks; the waits before the retries are 5, 10 and 20 seconds, so the
  // asks land at 0, 5, 5+10=15 and 15+20=35.
  EXPECT_EQ(settled.asked, 4);
  EXPECT_EQ(service.AskedAt(),
            (std::vector<Clock::duration>{seconds(0), seconds(5), seconds(15), seconds(35)}));
}

TEST(Pacing, ARetryThatIsAnsweredEndsFound) {
  SteppedWaiter waiter;
  ScriptedService service(waiter, {K::kNoAnswer, K::kFound});
  RateGate gate;
  const Settled settled =
      AskUntilSettled([&] { return service.Ask(); }, gate, waiter, TestPacing());
  EXPECT_EQ(settled.kind, Settled::Kind::kFound);
  // The count is the script's Text "7", passed through unchanged.
  EXPECT_EQ(settled.count, Text("7"));
  EXPECT_EQ(settled.asked, 2);
}

TEST(Pacing, ARateLimitWaitsItOutAndAsksAgainWithoutUsingARetry) {
  SteppedWaiter waiter;
  ScriptedService service(waiter, {K::kRateLimited, K::kRateLimited, K::kNoAnswer, K::kFound});
  RateGate gate;
  Pacing pacing = TestPacing();
  // With only one retry allowed, ending found after two rate limits and one unusable answer shows
  // that only the unusable answer spent the retry: the asks come at 0, 0+30, 30+30 and 60+5
  // seconds.
  pacing.retries = 1;
  const Settled settled = AskUntilSettled([&] { return service.Ask(); }, gate, waiter, pacing);
  EXPECT_EQ(settled.kind, Settled::Kind::kFound);
  EXPECT_EQ(service.AskedAt(),
            (std::vector<Clock::duration>{seconds(0), seconds(30), seconds(60), seconds(65)}));
}

TEST(Pacing, AnInterruptedWaitAsksNoMore) {
  for (const K first : {K::kRateLimited, K::kNoAnswer}) {
    SteppedWaiter waiter;
    // Wait 0 is the first wait of either kind, the rate-limit wait or the retry wait, so both
    // paths are refused before a second ask.
    waiter.InterruptAtWait(0);
    ScriptedService service(waiter, {first});
    RateGate gate;
    const Settled settled =
        AskUntilSettled([&] { return service.Ask(); }, gate, waiter, TestPacing());
    EXPECT_EQ(settled.kind, Settled::Kind::kInterrupted);
    EXPECT_EQ(service.AskedAt().size(), 1u);
  }
}

TEST(Pacing, AStoppedExchangeIsInterruptedNotFailed) {
  SteppedWaiter waiter;
  ScriptedService service(waiter, {K::kStopped});
  RateGate gate;
  const Settled settled =
      AskUntilSettled([&] { return service.Ask(); }, gate, waiter, TestPacing());
  EXPECT_EQ(settled.kind, Settled::Kind::kInterrupted);
}

// The n-th retry waits retry_wait doubled n-1 times: 5, then 10, then 5·2³=40 for the fourth; by
// the sixtieth the wait is held at ten minutes.
TEST(Pacing, RetryWaitsDoubleAndStopAtTenMinutes) {
  const Pacing pacing = TestPacing();
  EXPECT_EQ(RetryWait(pacing, 1), seconds(5));
  EXPECT_EQ(RetryWait(pacing, 2), seconds(10));
  EXPECT_EQ(RetryWait(pacing, 4), seconds(40));
  EXPECT_EQ(RetryWait(pacing, 60), std::chrono::minutes(10));
}

TEST(RateGate, APauseHoldsUntilItsEndAndALaterOneWins) {
  RateGate gate;
  const Clock::time_point start{};
  gate.Limit(start + seconds(30));
  // An earlier end does not shorten the pause already set to run to 30 s.
  gate.Limit(start + seconds(10));
  EXPECT_EQ(gate.PausedUntil(start + seconds(5)), start + seconds(30));
  // At exactly its end the pause is over: PausedUntil gives no time once now reaches the end.
  EXPECT_FALSE(gate.PausedUntil(start + seconds(30)).has_value());
}

struct ListCase {
  const char* name;
  std::deque<K> script;
  std::vector<Clock::duration> asked_at;
  std::int64_t found;
  std::int64_t failed;
};

TEST(ListRun, PausesBetweenPlatesAndRecordsEachOnce) {
  Pacing pacing = TestPacing();
  pacing.retries = 1;
  // In the failure case the first plate is asked at 0 and again at 5 after its one retry wait;
  // both go unanswered, so it is failed, and the 2 s pause puts the next two plates at 7 and 9.
  const ListCase cases[] = {
      {"all found", {}, {seconds(0), seconds(2), seconds(4)}, 3, 0},
      // The pause follows the rate-limit wait's re-ask, not the wait itself.
      {"rate limit",
       {K::kFound, K::kRateLimited},
       {seconds(0), seconds(2), seconds(32), seconds(34)},
       3,
       0},
      {"failure",
       {K::kNoAnswer, K::kNoAnswer},
       {seconds(0), seconds(5), seconds(7), seconds(9)},
       2,
       1},
  };
  for (const ListCase& c : cases) {
    SCOPED_TRACE(c.name);
    SteppedWaiter waiter;
    ScriptedService service(waiter, c.script);
    std::vector<ListedPlate> plates(3);
    std::vector<const ListedPlate*> listed;
    for (std::size_t i = 0; i < plates.size(); ++i) {
      // Each plate gets a distinct name, so the recorded names show order and count.
      plates[i].plate = Text("A1234" + std::to_string(i));
      listed.push_back(&plates[i]);
    }
    std::vector<std::string> recorded;
    const ListRunCounts counts = RunList(
        listed, [&](const ListedPlate&) { return service.Ask(); },
        [&](const ListedPlate& plate, const Settled&) {
          recorded.emplace_back(plate.plate.View());
          return true;
        },
        waiter, pacing, 1, nullptr);
    EXPECT_EQ(service.AskedAt(), c.asked_at);
    EXPECT_EQ(counts.found, c.found);
    EXPECT_EQ(counts.failed, c.failed);
    EXPECT_FALSE(counts.interrupted);
    // Each plate is written exactly once and in list order, the failed one included.
    EXPECT_EQ(recorded, (std::vector<std::string>{"A12340", "A12341", "A12342"}));
  }
}

TEST(ListRun, AFailedWriteStopsTheRun) {
  SteppedWaiter waiter;
  ScriptedService service(waiter, {});
  std::vector<ListedPlate> plates(3);
  std::vector<const ListedPlate*> listed{&plates[0], &plates[1], &plates[2]};
  int writes = 0;
  // The writer succeeds once and fails on its second call; the run stops there, so the third plate
  // is never asked and the stop is reported as a failed write, not as an interruption.
  const ListRunCounts counts = RunList(
      listed, [&](const ListedPlate&) { return service.Ask(); },
      [&](const ListedPlate&, const Settled&) { return ++writes < 2; }, waiter, TestPacing(), 1,
      nullptr);
  EXPECT_TRUE(counts.write_failed);
  EXPECT_FALSE(counts.interrupted);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(service.AskedAt().size(), 2u);
}

TEST(ListRun, AnInterruptedPauseLeavesTheRestUnasked) {
  SteppedWaiter waiter;
  // No wait comes before the first plate, so wait 0 is the pause before the second plate and
  // passes; wait 1, the pause before the third, is refused, leaving two plates asked and written.
  waiter.InterruptAtWait(1);
  ScriptedService service(waiter, {});
  std::vector<ListedPlate> plates(4);
  std::vector<const ListedPlate*> listed{&plates[0], &plates[1], &plates[2], &plates[3]};
  int writes = 0;
  const ListRunCounts counts = RunList(
      listed, [&](const ListedPlate&) { return service.Ask(); },
      [&](const ListedPlate&, const Settled&) { return ++writes > 0; }, waiter, TestPacing(), 1,
      nullptr);
  EXPECT_TRUE(counts.interrupted);
  EXPECT_EQ(writes, 2);
  EXPECT_EQ(counts.found, 2);
}

// A clock for worker threads that jumps to the end of each wait, noting where each wait ended.
class JumpingClock : public Waiter {
 public:
  Clock::time_point Now() override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  bool WaitUntil(Clock::time_point until) override {
    std::lock_guard lock(mutex_);
    ends_.insert(until - Clock::time_point{});
    // std::max keeps the clock from going back when a worker waits for a deadline another worker
    // has already passed.
    now_ = std::max(now_, until);
    return true;
  }
  [[nodiscard]] std::multiset<Clock::duration> Ends() {
    std::lock_guard lock(mutex_);
    return ends_;
  }

 private:
  std::mutex mutex_;
  Clock::time_point now_{};
  std::multiset<Clock::duration> ends_;
};

TEST(ListRun, ThePauseHoldsBetweenAnyTwoPlatesWhateverTheJobs) {
  // The same four wait ends for one, two or four workers show that the pause is kept across all
  // workers together rather than per worker.
  for (const int jobs : {1, 2, 4}) {
    SCOPED_TRACE(jobs);
    JumpingClock clock;
    std::vector<ListedPlate> plates(5);
    std::vector<const ListedPlate*> listed;
    for (ListedPlate& plate : plates) listed.push_back(&plate);
    Pacing pacing = TestPacing();
    const ListRunCounts counts = RunList(
        listed,
        [](const ListedPlate&) {
          // Every plate is found at once, so the only waits are the pauses.
          return Answer{K::kFound, "1"};
        },
        [](const ListedPlate&, const Settled&) { return true; }, clock, pacing, jobs, nullptr);
    EXPECT_EQ(counts.found, 5);
    // The first plate at once, each other one its own two seconds later: never two at a time.
    EXPECT_EQ(clock.Ends(),
              (std::multiset<Clock::duration>{seconds(2), seconds(4), seconds(6), seconds(8)}));
  }
}

// A clock shared by worker threads: waits block until the test moves the clock past their end.
class SharedClock : public Waiter {
 public:
  Clock::time_point Now() override {
    std::lock_guard lock(mutex_);
    return now_;
  }
  bool WaitUntil(Clock::time_point until) override {
    std::unique_lock lock(mutex_);
    ++waiting_;
    // Notifying on entry lets WaitForWaiting see the new count; the same condition variable wakes
    // waiters on Advance, and each one rechecks its own deadline.
    changed_.notify_all();
    changed_.wait(lock, [&] { return now_ >= until; });
    --waiting_;
    return true;
  }
  void Advance(Clock::duration by) {
    std::lock_guard lock(mutex_);
    now_ += by;
    changed_.notify_all();
  }
  // Whether `count` threads came to wait within ten seconds.
  bool WaitForWaiting(int count) {
    std::unique_lock lock(mutex_);
    // Bounded by real time, not by this clock: a run that never reaches count waiters fails after
    // ten seconds instead of hanging.
    return changed_.wait_for(lock, seconds(10), [&] { return waiting_ == count; });
  }

 private:
  std::mutex mutex_;
  std::condition_variable changed_;
  Clock::time_point now_{};
  int waiting_ = 0;
};

TEST(ListRun, ARateLimitMetByOneWorkerHoldsTheOthers) {
  SharedClock clock;
  std::mutex mutex;
  std::condition_variable released;
  bool release = false;
  bool limited_once = false;
  std::multiset<std::pair<std::string, Clock::duration>> asked;
  // Runs on the worker threads and shares mutex with the test body, which sets release under it.
  const auto ask = [&](const ListedPlate& plate) {
    const std::string name(plate.plate.View());
    std::unique_lock lock(mutex);
    asked.insert({name, clock.Now() - Clock::time_point{}});
    released.notify_all();
    // P0 and P1 are asked side by side: P0 meets the limit once P1 is in flight too; P1 is
    // answered only when the test says so, after P0's worker waits out the limit.
    if (name == "P0" && !limited_once) {
      // The wait releases the mutex, which lets P1's ask enter and record itself at time zero
      // before P0 answers.
      released.wait(lock, [&] { return asked.contains({"P1", seconds(0)}); });
      limited_once = true;
      return Answer{K::kRateLimited, {}};
    }
    // P1's ask sleeps with the mutex released until the test sets release.
    if (name == "P1") released.wait(lock, [&] { return release; });
    return Answer{K::kFound, "1"};
  };
  std::vector<ListedPlate> plates(4);
  std::vector<const ListedPlate*> listed;
  for (std::size_t i = 0; i < plates.size(); ++i) {
    plates[i].plate = Text("P" + std::to_string(i));
    listed.push_back(&plates[i]);
  }
  Pacing pacing = TestPacing();
  // With no pause between plates, any wait seen comes from the rate limit alone.
  pacing.pause = seconds(0);
  ListRunCounts counts;
  // RunList needs its own thread, because SharedClock waits block until this thread advances the
  // clock.
  std::thread run([&] {
    counts = RunList(
        listed, ask, [](const ListedPlate&, const Settled&) { return true; }, clock, pacing, 2,
        nullptr);
  });
  // P0's worker waits out the limit; P1's, once answered, must wait too instead of asking P2.
  ASSERT_TRUE(clock.WaitForWaiting(1));
  {
    // Setting release under the mutex the predicate reads means P1's worker cannot miss the
    // wake-up.
    std::lock_guard lock(mutex);
    release = true;
  }
  released.notify_all();
  // Two waiters means P1's worker, once answered, met the rate limit P0 set instead of asking P2
  // at time zero.
  EXPECT_TRUE(clock.WaitForWaiting(2));
  // One 30 s advance, the rate wait, frees both workers together.
  clock.Advance(seconds(30));
  run.join();
  EXPECT_EQ(counts.found, 4);
  // P0 is asked twice, at 0 and again at 30; no plate is asked in between, and P2 and P3 also
  // start at 30 because the clock moves no further.
  const std::multiset<std::pair<std::string, Clock::duration>> expected{{"P0", seconds(0)},
                                                                        {"P1", seconds(0)},
                                                                        {"P0", seconds(30)},
                                                                        {"P2", seconds(30)},
                                                                        {"P3", seconds(30)}};
  EXPECT_EQ(asked, expected);
}

}  // namespace
}  // namespace vq::list
