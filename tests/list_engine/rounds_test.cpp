// Rounds chosen from a file's records, the summary of a round, and service text made safe to
// quote.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "list_engine/local_time.h"
#include "list_engine/round_summary.h"
#include "list_engine/rounds.h"
#include "tests/support/utf8.h"

namespace vq::list {
namespace {

using namespace std::chrono_literals;

constexpr std::time_t kDay = 86400;

TEST(ReadRecheckAfter, TakesDaysHoursAndMinutesOnly) {
  EXPECT_EQ(ReadRecheckAfter("30d"), std::chrono::seconds(30 * kDay));
  EXPECT_EQ(ReadRecheckAfter("12h"), std::chrono::seconds(12h));
  EXPECT_EQ(ReadRecheckAfter("90m"), std::chrono::seconds(90min));
  EXPECT_EQ(ReadRecheckAfter("0d"), std::chrono::seconds(0));
  for (const char* bad :
       {"", "d", "30", "30s", "30 d", "-1d", "+1d", "1.5d", "3w", "1234567d", "30D", "d30"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(ReadRecheckAfter(bad).has_value());
  }
}

TEST(SecondsOfIsoTime, ReadsTheRecordsTimesWithTheirOffsets) {
  EXPECT_EQ(SecondsOfIsoTime("1970-01-01T00:00:00+00:00"), 0);
  EXPECT_EQ(SecondsOfIsoTime("1970-01-01T08:00:00+08:00"), 0);
  EXPECT_EQ(SecondsOfIsoTime("1969-12-31T18:30:00-05:30"), 0);
  EXPECT_EQ(SecondsOfIsoTime("2026-12-12T22:30:05+00:00"), 1797114605);
  for (const char* bad :
       {"", "t", "2026-12-12 22:30:05+08:00", "2026-13-12T22:30:05+08:00", "2026-12-12T22:30:05Z",
        "2026-12-12T22:30:05+08:00x", "2026-12-1xT22:30:05+08:00"}) {
    SCOPED_TRACE(bad);
    EXPECT_FALSE(SecondsOfIsoTime(bad).has_value());
  }
  // What the records are stamped with reads back as the moment it was.
  const std::time_t now = std::time(nullptr);
  EXPECT_EQ(SecondsOfIsoTime(LocalIsoTime(now)), static_cast<std::int64_t>(now));
}

// An earlier round, then `latest`: "done" found in both, "left" only in the earlier one, "failed"
// found in the earlier one and failed in the latest.
AnsweredRecords TwoRounds(const std::string& latest) {
  AnsweredRecords records;
  records.latest_round = latest;
  records.rounds = {"earlier", latest};
  records.plates["done"] = {latest, Check{2, "late"}, Check{0, "early"}, "", {}};
  records.plates["left"] = {"earlier", Check{5, "early"}, std::nullopt, "", {}};
  records.plates["failed"] = {"earlier", Check{7, "early"}, std::nullopt, latest,
                              Failure{"timed-out", "late"}};
  return records;
}

TEST(PlanRound, GoesOnWithTheLatestRoundOrBeginsANewOne) {
  const std::string began = "2026-12-01T00:00:00+00:00";
  const std::time_t began_at = 1796083200;
  ASSERT_EQ(SecondsOfIsoTime(began), began_at);
  struct Case {
    const char* name;
    RoundRule rule;
    std::time_t now;
    bool continued;
  };
  const Case cases[] = {
      {"continue", {}, began_at + 90 * kDay, true},
      {"new", {RoundRule::Kind::kNew, {}}, began_at + 60, false},
      {"recheck after 30 days, 29 days on",
       {RoundRule::Kind::kRecheckAfter, 720h},
       began_at + 29 * kDay,
       true},
      {"recheck after 30 days, 31 days on",
       {RoundRule::Kind::kRecheckAfter, 720h},
       began_at + 31 * kDay,
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const RoundPlan plan = PlanRound(TwoRounds(began), c.rule, c.now);
    EXPECT_EQ(plan.continued, c.continued);
    EXPECT_EQ(plan.round, c.continued ? began : LocalIsoTime(c.now));
    const PlateChecks* done = plan.Find("done");
    ASSERT_NE(done, nullptr);
    // Going on, the plate found in this round is done and compares with the round before; in a
    // new round it is asked again and compares with the check just past.
    EXPECT_EQ(done->this_round.has_value(), c.continued);
    EXPECT_EQ(done->before, (c.continued ? Check{0, "early"} : Check{2, "late"}));
    EXPECT_EQ(plan.Find("left")->before, (Check{5, "early"}));
    // A failure is to be asked again in the round it failed in; a new round starts it afresh.
    const PlateChecks* failed = plan.Find("failed");
    ASSERT_NE(failed, nullptr);
    EXPECT_EQ(failed->failed.has_value(), c.continued);
    EXPECT_EQ(failed->before, (Check{7, "early"}));
    EXPECT_EQ(plan.Find("nowhere"), nullptr);
  }
  // A round whose start cannot be read is long past; a file without records begins one.
  EXPECT_FALSE(
      PlanRound(TwoRounds("t"), {RoundRule::Kind::kRecheckAfter, 720h}, began_at).continued);
  const RoundPlan first = PlanRound({}, {}, began_at);
  EXPECT_FALSE(first.continued);
  EXPECT_EQ(first.round, LocalIsoTime(began_at));
  // A new round in the same second as the latest is named by the next second.
  const RoundPlan again =
      PlanRound(TwoRounds(LocalIsoTime(began_at)), {RoundRule::Kind::kNew, {}}, began_at);
  EXPECT_EQ(again.round, LocalIsoTime(began_at + 1));
}

TEST(PlanRound, NamesANewRoundByTheFirstSecondNoRoundOfTheFileHas) {
  // Runs begun within a second or two, and a clock set back: every name is taken but the fourth.
  const std::time_t now = 1796083200;
  AnsweredRecords records = TwoRounds(LocalIsoTime(now + 1));
  records.rounds.insert({LocalIsoTime(now), LocalIsoTime(now + 2)});
  EXPECT_EQ(PlanRound(records, {RoundRule::Kind::kNew, {}}, now).round, LocalIsoTime(now + 3));
  EXPECT_EQ(PlanRound(records, {RoundRule::Kind::kNew, {}}, now + 5).round, LocalIsoTime(now + 5));
}

TEST(PlanRound, ALatestRoundThatBeganInTheFutureIsLongPastForRecheckAfter) {
  const std::time_t now = 1796083200;
  const RoundRule thirty_days{RoundRule::Kind::kRecheckAfter, 720h};
  const RoundPlan ahead = PlanRound(TwoRounds(LocalIsoTime(now + 10 * kDay)), thirty_days, now);
  EXPECT_FALSE(ahead.continued);
  EXPECT_EQ(ahead.round, LocalIsoTime(now));
  // Going on with it is still what a plain run does.
  EXPECT_TRUE(PlanRound(TwoRounds(LocalIsoTime(now + 10 * kDay)), {}, now).continued);
  EXPECT_TRUE(PlanRound(TwoRounds(LocalIsoTime(now)), thirty_days, now).continued);
  // Named a second ahead because another round took this one: just begun, and continued.
  AnsweredRecords crowded = TwoRounds(LocalIsoTime(now + 1));
  crowded.rounds.insert(LocalIsoTime(now));
  EXPECT_TRUE(PlanRound(crowded, thirty_days, now).continued);
}

TEST(RecordInRound, CarriesTheRoundAndThePlatesPreviousCheck) {
  const PlateList list = ReadPlateList(test::Utf8(u8"京A12345\n沪B23456\n"));
  ASSERT_EQ(list.plates.size(), 2u);
  RoundPlan plan;
  plan.round = "R";
  plan.plates[std::string(FullPlate(list.plates[0]).View())] = {std::nullopt, Check{1, "a"},
                                                                std::nullopt};
  Settled found;
  found.kind = Settled::Kind::kFound;
  found.count = Text("3");
  const Record up = RecordInRound(plan, list.plates[0], found, "b");
  EXPECT_EQ(GbkToUtf8(up.province) + GbkToUtf8(up.plate), test::Utf8(u8"京A12345"));
  EXPECT_EQ(up.count, 3);
  EXPECT_EQ(up.answered_at, "b");
  EXPECT_EQ(up.round, "R");
  EXPECT_EQ(up.previous, (Check{1, "a"}));
  EXPECT_EQ(ChangeOf(up), 2);
  EXPECT_EQ(up.reason, "");
  Settled failed;
  failed.cause = NoAnswerCause::kTimedOut;
  const Record first = RecordInRound(plan, list.plates[1], failed, "c");
  EXPECT_FALSE(first.count.has_value());
  EXPECT_FALSE(first.previous.has_value());
  EXPECT_FALSE(ChangeOf(first).has_value());
  // The cause goes into the record, to be told again when the file is read back.
  EXPECT_EQ(first.reason, "timed-out");
}

TEST(RoundSummary, CountsEachOutcomeAndListsTheRises) {
  RoundSummary summary;
  summary.Add("up", Check{2, "b"}, Check{0, "a"});
  summary.Add("down", Check{0, "b"}, Check{1, "a"});
  summary.Add("same", Check{1, "b"}, Check{1, "a"});
  summary.Add("first", Check{1, "b"}, std::nullopt);
  summary.Add("failed", std::nullopt, Check{1, "a"});
  summary.Add("failed first", std::nullopt, std::nullopt);
  EXPECT_EQ(summary.more, 1);
  EXPECT_EQ(summary.fewer, 1);
  EXPECT_EQ(summary.same, 1);
  EXPECT_EQ(summary.first, 1);
  EXPECT_EQ(summary.failed, 2);
  ASSERT_EQ(summary.risen.size(), 1u);
  EXPECT_EQ(summary.risen[0].plate, "up");
  EXPECT_EQ(summary.risen[0].previous, (Check{0, "a"}));
  EXPECT_EQ(summary.risen[0].now, (Check{2, "b"}));
  EXPECT_EQ(summary.failed_plates,
            (std::vector<FailedPlate>{{"failed", ""}, {"failed first", ""}}));
}

struct WhoCase {
  std::vector<std::string> values;
  std::string who;
};

TEST(RosterWho, TheFirstTwoValuesThatHoldSomethingCutToTheirLimit) {
  const std::string long_name(list::kRosterWhoByteLimit, 'x');
  const WhoCase cases[] = {
      {{}, ""},
      {{"", ""}, ""},
      {{"销售部", "张三", "备注"}, "销售部 张三"},
      {{"", "张三", "", "车队"}, "张三 车队"},
      {{"a\nb"}, "a?b"},  // one line in a notification, whatever the cell held
      {{long_name}, long_name},
      {{"张三", long_name}, "张三 " + long_name.substr(0, list::kRosterWhoByteLimit - 7) + "..."},
  };
  for (const WhoCase& each : cases) {
    EXPECT_EQ(RosterWho(each.values), each.who);
  }
  EXPECT_EQ(PlateAndWho("京A12345", "销售部 张三"), "京A12345（销售部 张三）");
  EXPECT_EQ(PlateAndWho("京A12345", ""), "京A12345");
}

}  // namespace
}  // namespace vq::list
