// The crontab entry: its line as cron and the shell read it, and its replacement in a user's
// table with every other line kept.
#include <gtest/gtest.h>

#include <string>

#include "schedule/crontab_table.h"

namespace vq::schedule {
namespace {

// Absolute, as ScheduleProblem requires of the program.
constexpr const char* kProgram = "/usr/bin/violation-query-batch";

// A daily run with 30 recheck days and no service.
Schedule Daily(const std::string& list, DailyTime time) {
  return {list, time, 30, {}, kProgram};
}

// Each word is wrapped in single quotes. A quote inside becomes '\'' (close, escaped quote,
// reopen), and '%' gets a backslash because cron treats a bare % in a command specially. Other
// shell marks are literal inside the quotes.
TEST(CrontabTable, QuotesForTheShellAndCron) {
  struct Case {
    const char* word;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "'plain'"},
      {"a b", "'a b'"},
      {"it's", "'it'\\''s'"},
      {"100%", "'100\\%'"},
      {"$HOME `x` \"y\"", "'$HOME `x` \"y\"'"},
      {"车队", "'车队'"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CronQuoted(c.word), c.quoted) << c.word;
    // CronUnquoted reads only the first quoted word, stopping at the space before 'next'.
    EXPECT_EQ(CronUnquoted(std::string(c.quoted) + " 'next'"), c.word) << c.quoted;
  }
  // A word that does not open with a quote, is never closed, is empty or is a lone backslash
  // yields nothing.
  for (const char* other : {"plain", "'never closed", "", "\\"}) {
    EXPECT_FALSE(CronUnquoted(other)) << other;
  }
}

// The minute comes first, so {6, 5} gives "5 6". Seven days give '7d', and a service adds
// '--service' with its host.
TEST(CrontabTable, EntryIsTheMarkerAndTheDailyJob) {
  const Schedule schedule{"/home/u/我的 车队/fleet.txt", {6, 5}, 7, "10.0.0.2:8080", kProgram};
  EXPECT_EQ(CrontabEntry(schedule),
            "# 违章批量查询 " + ListFingerprint(schedule.list) +
                ": /home/u/我的 车队/fleet.txt\n"
                "5 6 * * * '/usr/bin/violation-query-batch' '--unattended' "
                "'/home/u/我的 车队/fleet.txt' '--recheck-after' '7d' '--service' "
                "'10.0.0.2:8080'\n");
}

// WithEntry drops the list's existing entry wherever it is and appends the new one at the end,
// keeping every other line. A last line without its line end gets one first, so the entry does not
// join it.
TEST(CrontabTable, ReplacesOnlyTheEntryOfItsList) {
  const std::string others =
      "MAILTO=me@example.com\n"
      "# backups\n"
      "0 2 * * * /usr/local/bin/backup\n";
  const std::string fleet = "/home/u/fleet.txt";
  const std::string vans = "/home/u/vans.txt";
  struct Case {
    std::string table;
    Schedule schedule;
    std::string expected;
  };
  const Case cases[] = {
      {"", Daily(fleet, {6, 30}), CrontabEntry(Daily(fleet, {6, 30}))},
      {others, Daily(fleet, {6, 30}), others + CrontabEntry(Daily(fleet, {6, 30}))},
      // A last line without its line end keeps its text.
      {"0 2 * * * /usr/local/bin/backup", Daily(fleet, {6, 30}),
       "0 2 * * * /usr/local/bin/backup\n" + CrontabEntry(Daily(fleet, {6, 30}))},
      {others + CrontabEntry(Daily(fleet, {6, 30})) + CrontabEntry(Daily(vans, {7, 0})),
       Daily(fleet, {8, 15}),
       others + CrontabEntry(Daily(vans, {7, 0})) + CrontabEntry(Daily(fleet, {8, 15}))},
  };
  for (const Case& c : cases) {
    const std::string table = WithEntry(c.table, c.schedule);
    EXPECT_EQ(table, c.expected);
    EXPECT_TRUE(HasEntry(table, c.schedule.list));
    // Removing the entry must leave HasEntry false for that list.
    EXPECT_FALSE(HasEntry(WithoutEntry(table, c.schedule.list), c.schedule.list));
  }
  const std::string both =
      others + CrontabEntry(Daily(fleet, {6, 30})) + CrontabEntry(Daily(vans, {7, 0}));
  EXPECT_EQ(WithoutEntry(both, fleet), others + CrontabEntry(Daily(vans, {7, 0})));
  EXPECT_EQ(WithoutEntry(others, fleet), others);
}

// Only a marker followed by its job line counts as an entry. The backup line and the marker with
// nothing after it are skipped, and each entry's program is read back through the quoting, even
// with ' and %.
TEST(CrontabTable, ListsItsEntriesOnlyWithTheirPrograms) {
  Schedule moved = Daily("/b/vans.txt", {0, 5});
  moved.program = "/opt/it's 100%/violation-query-batch";
  const std::string table = "0 2 * * * /usr/local/bin/backup\n# 违章批量查询 torn\n" +
                            CrontabEntry(Daily("/a/fleet.txt", {6, 30})) + CrontabEntry(moved);
  EXPECT_EQ(CrontabEntries(table),
            (std::vector<ListedSchedule>{
                {ScheduleName("/a/fleet.txt"), "/a/fleet.txt", {6, 30}, "crontab", kProgram},
                {ScheduleName("/b/vans.txt"), "/b/vans.txt", {0, 5}, "crontab", moved.program}}));
}

}  // namespace
}  // namespace vq::schedule
