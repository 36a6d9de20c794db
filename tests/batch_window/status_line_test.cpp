// The status line, the title's progress, the estimate and the summary at a run's end; the
// comparison of two checks' counts.
#include "batch_window/status_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "batch_window/round_facts.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Utf8;

// Each StatusFacts gives, in order: the settled and total counts shown as 23/120, whether the run
// is paused, the rate-limit wait in seconds, the estimate in seconds, the last unattended run's
// text and a broken schedule's text. An absent piece drops out together with its separator.
TEST(StatusLine, ShowsThePiecesThatHold) {
  struct Case {
    StatusFacts facts;
    std::u8string_view shown;
  };
  // Estimates of a minute or more are rounded up to whole minutes: 221 s and 240 s show 4 minutes,
  // and 241 s shows 5. An estimate of 40 s stays in seconds.
  const std::vector<Case> cases = {
      {{23, 120, false, 25, 221, {}, {}}, u8"23/120 · 限流等待 25 秒 · 预计剩余 4 分钟"},
      {{23, 120, false, std::nullopt, 240, {}, {}}, u8"23/120 · 预计剩余 4 分钟"},
      {{23, 120, false, std::nullopt, 241, {}, {}}, u8"23/120 · 预计剩余 5 分钟"},
      {{119, 120, false, std::nullopt, 40, {}, {}}, u8"119/120 · 预计剩余 40 秒"},
      {{0, 120, false, std::nullopt, std::nullopt, {}, {}}, u8"0/120"},
      {{5, 120, true, std::nullopt, 60, {}, {}}, u8"5/120 · 已暂停 · 预计剩余 1 分钟"},
      // Nothing is left to estimate once all are done.
      {{120, 120, false, std::nullopt, 0, {}, {}}, u8"120/120"},
      // Between runs, the list's last unattended run.
      {{120,
        120,
        false,
        std::nullopt,
        std::nullopt,
        test::Gbk(u8"上次自动查询：12月13日 06:30"),
        {}},
       u8"120/120 · 上次自动查询：12月13日 06:30"},
      // A daily run that is broken says so, after the last run.
      {{120, 120, false, std::nullopt, std::nullopt, test::Gbk(u8"上次自动查询：12月13日 06:30"),
        test::Gbk(u8"定时已失效：程序已移动或删除")},
       u8"120/120 · 上次自动查询：12月13日 06:30 · 定时已失效：程序已移动或删除"},
  };
  for (const Case& c : cases) EXPECT_EQ(GbkToUtf8(StatusLine(c.facts)), Utf8(c.shown));
}

TEST(StatusLine, TitleCarriesTheProgress) {
  EXPECT_EQ(GbkToUtf8(TitleWithProgress(23, 120)), Utf8(u8"违章批量查询 (23/120)"));
  // With no plates there is no progress to show, so the title stands alone.
  EXPECT_EQ(GbkToUtf8(TitleWithProgress(0, 0)), Utf8(u8"违章批量查询"));
}

TEST(StatusLine, EstimatesFromThePaceSoFar) {
  struct Case {
    std::int64_t settled;
    double elapsed;
    std::int64_t left;
    std::optional<std::int64_t> estimate;
  };
  // The estimate is seconds per settled plate times plates left, rounded up. 20 s over 10 plates
  // is 2 s each, and 100 left gives 200. 10 s over 3 plates is about 3.3 s, and 1 left gives 4.
  // With nothing settled there is no pace and so no estimate; with nothing left the estimate is 0.
  const std::vector<Case> cases = {
      {10, 20.0, 100, 200}, {3, 10.0, 1, 4}, {0, 5.0, 10, std::nullopt}, {5, 1.0, 0, 0}};
  for (const Case& c : cases) EXPECT_EQ(EstimateLeft(c.settled, c.elapsed, c.left), c.estimate);
}

TEST(StatusLine, SummaryCountsTheRoundAndListsTheLargestRiseFirst) {
  list::RoundSummary round;
  const auto check = [](std::int64_t count) {
    return list::Check{count, "2026-12-12T22:30:05+08:00"};
  };
  // Add takes the plate, this round's check, then the check before it. A check missing this round
  // counts as failed, and a missing earlier check counts as a first check. That is why six plates
  // give 5 checked.
  round.Add(std::string(Utf8(u8"京A00001")), check(2), check(2));
  round.Add(std::string(Utf8(u8"京A00002")), check(3), check(2));
  round.Add(std::string(Utf8(u8"京A00003")), std::nullopt, check(2));
  round.Add(std::string(Utf8(u8"京A00004")), check(4), check(2));
  round.Add(std::string(Utf8(u8"京A00005")), check(1), check(2));
  round.Add(std::string(Utf8(u8"京A00006")), check(1), std::nullopt);
  // A00004 and A00002 rose, A00005 fell, A00001 held and A00006 had no earlier check. Rises are
  // listed by size, so +2 comes before +1.
  EXPECT_EQ(GbkToUtf8(Summarize(round).Shown()),
            Utf8(u8"查询完毕：已查 5，失败 1；比上次多 2，少 1，不变 1，首次 1\n"
                 u8"违章增加：京A00004 (+2)、京A00002 (+1)"));

  // An empty round still shows every count, each as zero, and has no line of rises.
  EXPECT_EQ(GbkToUtf8(Summarize({}).Shown()),
            Utf8(u8"查询完毕：已查 0，失败 0；比上次多 0，少 0，不变 0，首次 0"));
}

TEST(RoundFacts, ComparesWithTheLatestCheckOfAnEarlierRound) {
  const list::Check one{1, "2026-12-01T08:00:00+08:00"};
  const list::Check three{3, "2026-12-02T08:00:00+08:00"};
  struct Case {
    std::optional<list::Check> before;
    std::optional<std::int64_t> now;
    Change change;
    std::int64_t delta;
  };
  // delta is the new count minus the earlier one: 3 after 1 gives +2, and 2 after 3 gives -1. It
  // is 0 whenever the change is first.
  const std::vector<Case> cases = {
      {one, 3, Change::kMore, 2},
      {three, 2, Change::kFewer, -1},
      {three, 3, Change::kSame, 0},
      {std::nullopt, 3, Change::kFirst, 0},
      // A failed check compares with nothing; the row still shows the check before.
      {three, std::nullopt, Change::kFirst, 0},
  };
  for (const Case& c : cases) {
    const RoundFacts facts = RoundFactsOf(c.before, c.now);
    EXPECT_EQ(facts.change, c.change);
    EXPECT_EQ(facts.delta, c.delta);
    // previous reflects the earlier check whenever there is one, even when this round's check
    // failed. It holds the count as decimal text and the time exactly as stored.
    EXPECT_EQ(facts.previous.known, c.before.has_value());
    if (c.before) {
      EXPECT_EQ(facts.previous.count.View(), std::to_string(c.before->count));
      EXPECT_EQ(facts.previous.asked_at, c.before->at);
    }
  }
}

}  // namespace
}  // namespace vq::batch
