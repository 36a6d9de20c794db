// The schedule as a value: the time of day, the name, the unattended program's arguments, and
// what cannot be registered.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "schedule/schedule.h"

namespace vq::schedule {
namespace {

#ifdef _WIN32
// Absolute paths with a non-ASCII folder, since ScheduleProblem refuses relative ones.
constexpr const char* kList = "C:\\车队\\fleet.txt";
constexpr const char* kProgram = "C:\\Program Files\\violation-query-batch.exe";
#else
constexpr const char* kList = "/home/u/车队/fleet.txt";
constexpr const char* kProgram = "/usr/bin/violation-query-batch";
#endif

// Accepts H:MM or HH:MM in ASCII digits, with hours 0–23 and minutes 0–59, and nothing before or
// after. ShownTime always writes two digits each: {6, 5} gives "06:05", which reads back to the
// same time.
TEST(DailyTime, ReadsHoursAndMinutes) {
  struct Case {
    const char* text;
    std::optional<DailyTime> time;
  };
  const Case cases[] = {
      {"06:30", DailyTime{6, 30}},  {"6:30", DailyTime{6, 30}}, {"00:00", DailyTime{0, 0}},
      {"23:59", DailyTime{23, 59}}, {"24:00", std::nullopt},    {"12:60", std::nullopt},
      {"6:3", std::nullopt},        {"063:0", std::nullopt},    {"", std::nullopt},
      {"6.30", std::nullopt},       {"-1:30", std::nullopt},    {"06:30 ", std::nullopt},
      {"０6:30", std::nullopt},     {"6:30:00", std::nullopt},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ReadDailyTime(c.text), c.time) << c.text;
    if (c.time) {
      EXPECT_EQ(ReadDailyTime(ShownTime(*c.time)), c.time) << c.text;
    }
  }
  EXPECT_EQ(ShownTime({6, 5}), "06:05");
}

// The name is a fixed prefix, the list file's stem and an 8-character fingerprint of the whole
// path. The fingerprint is the same on every call and differs for the same file name in another
// folder.
TEST(ScheduleName, NamesTheListAndStaysTheSame) {
  const std::string name = ScheduleName(kList);
  EXPECT_EQ(name, "违章批量查询 - fleet - " + ListFingerprint(kList));
  EXPECT_EQ(ListFingerprint(kList).size(), 8U);
  EXPECT_EQ(ListFingerprint("/a/fleet.txt"), ListFingerprint("/a/fleet.txt"));
  EXPECT_NE(ListFingerprint("/a/fleet.txt"), ListFingerprint("/b/fleet.txt"));
  // What no scheduler takes in a name is replaced.
  const std::string refused = "/a/x:y*?|\"<>\x01.txt";
  EXPECT_EQ(ScheduleName(refused), "违章批量查询 - x_y_______ - " + ListFingerprint(refused));
}

// The order is fixed, and --service with its host is appended only when a service is set.
TEST(UnattendedArguments, AreTheListTheDaysAndTheService) {
  Schedule schedule{kList, {6, 30}, 30, {}, kProgram};
  EXPECT_EQ(UnattendedArguments(schedule),
            (std::vector<std::string>{"--unattended", kList, "--recheck-after", "30d"}));
  schedule.service = "127.0.0.1:8080";
  schedule.recheck_days = 7;
  EXPECT_EQ(UnattendedArguments(schedule),
            (std::vector<std::string>{"--unattended", kList, "--recheck-after", "7d", "--service",
                                      "127.0.0.1:8080"}));
}

// Each bad row differs from the good first row in one field: relative list, control character in
// the list, relative program, zero days, hour 24, and control character in the service.
TEST(ScheduleProblem, RefusesWhatCannotBeRegistered) {
  struct Case {
    Schedule schedule;
    const char* problem;  // the start of it; empty: none
  };
  const Case cases[] = {
      {{kList, {6, 30}, 30, {}, kProgram}, ""},
      {{"fleet.txt", {6, 30}, 30, {}, kProgram}, "the list's path is not absolute"},
      {{std::string(kList) + "\n", {6, 30}, 30, {}, kProgram}, "the list's path holds a control"},
      {{kList, {6, 30}, 30, {}, "violation-query-batch"}, "the unattended program's path is not"},
      {{kList, {6, 30}, 0, {}, kProgram}, "the days before a new round"},
      {{kList, {24, 0}, 30, {}, kProgram}, "the time of day"},
      {{kList, {6, 30}, 30, "h\x1b", kProgram}, "the service holds a control"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> problem = ScheduleProblem(c.schedule);
    // An empty expected problem means the schedule must be accepted; otherwise the message is
    // matched by its start only.
    if (*c.problem == '\0') {
      EXPECT_FALSE(problem) << *problem;
    } else {
      ASSERT_TRUE(problem) << c.problem;
      EXPECT_TRUE(problem->starts_with(c.problem)) << *problem;
    }
  }
}

}  // namespace
}  // namespace vq::schedule
