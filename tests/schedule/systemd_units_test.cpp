// The systemd user timer and its service as written, and, where systemd-analyze is installed,
// read by systemd's own parser.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "schedule/run_program.h"
#include "schedule/systemd_units.h"
#include "tests/support/test_files.h"

namespace vq::schedule {
namespace {

// Each case pins how SystemdQuoted writes one ExecStart word. The word is wrapped in double
// quotes, `%` is doubled so systemd expands no specifier, and `$` is doubled so it expands no
// variable. A double quote or backslash gets a backslash before it, while a single quote and
// Chinese pass unchanged. Example: `$HOME` becomes `"$$HOME"`.
TEST(SystemdUnits, QuoteEachWordOfExecStart) {
  struct Case {
    const char* word;
    const char* quoted;
  };
  const Case cases[] = {
      {"plain", "\"plain\""}, {"a b", "\"a b\""},      {"车队", "\"车队\""},
      {"100%", "\"100%%\""},  {"$HOME", "\"$$HOME\""}, {"a\"b", "\"a\\\"b\""},
      {"a\\b", "\"a\\\\b\""}, {"it's", "\"it's\""},
  };
  for (const Case& c : cases) EXPECT_EQ(SystemdQuoted(c.word), c.quoted) << c.word;
  // As the program word (ExecWord::kProgram), `$` stays single while `%` is still doubled.
  EXPECT_EQ(SystemdQuoted("/a $b 100%", ExecWord::kProgram), "\"/a $b 100%%\"");
}

TEST(SystemdUnits, TimerAndServiceText) {
  // The schedule holds the list path, the daily time {6, 5}, a recheck age of 30 and an empty
  // fourth field, which the Task Scheduler tests fill with a `--service` address. Its last field
  // is the program that the service starts.
  const Schedule schedule{"/home/u/fleet.txt", {6, 5}, 30, {}, "/usr/bin/violation-query-batch"};
  const std::string description = "Description=" + ScheduleName(schedule.list) + "\n";
  // The unit name is the fixed prefix plus the list's fingerprint, so each list gets its own pair
  // of unit files.
  EXPECT_EQ(UnitName(schedule.list), "violation-query-batch-" + ListFingerprint(schedule.list));
  const std::string timer = TimerUnit(schedule);
  // Each expected line keeps its newline, so a longer value that merely starts the same way does
  // not match. The time {6, 5} must appear zero-padded with seconds, as 06:05:00.
  for (const std::string& line :
       {description, std::string("OnCalendar=*-*-* 06:05:00\n"), std::string("Persistent=true\n"),
        std::string("WantedBy=timers.target\n")}) {
    EXPECT_NE(timer.find(line), std::string::npos) << line << timer;
  }
  const std::string service = ServiceUnit(schedule);
  for (const std::string& line :
       {description, std::string("Type=oneshot\n"),
        std::string("ExecStart=\"/usr/bin/violation-query-batch\" \"--unattended\" "
                    "\"/home/u/fleet.txt\" \"--recheck-after\" \"30d\"\n")}) {
    EXPECT_NE(service.find(line), std::string::npos) << line << service;
  }
  // Reading the timer back gives the list and time that were written.
  const std::optional<ListedSchedule> read = ReadTimerUnit(timer);
  ASSERT_TRUE(read);
  EXPECT_EQ(read->list, schedule.list);
  EXPECT_EQ(read->time, schedule.time);
  // A timer that lacks the Description this program writes is not taken as one of its schedules.
  EXPECT_FALSE(ReadTimerUnit("[Timer]\nOnCalendar=daily\n"));
  EXPECT_EQ(ReadServiceProgram(service), schedule.program);
}

TEST(SystemdUnits, ReadsBackTheProgramOfTheService) {
  Schedule schedule{"/home/u/fleet.txt", {6, 5}, 30, {}, {}};
  // The second program holds a quote, a backslash, `%`, `$` and a space, so every escape must be
  // undone to read it back exactly.
  for (const char* program : {"/usr/bin/violation-query-batch", "/opt/a \"b\" \\ 100%/$x"}) {
    schedule.program = program;
    EXPECT_EQ(ReadServiceProgram(ServiceUnit(schedule)), schedule.program) << program;
  }
  for (const char* other :
       {"[Service]\n", "ExecStart=/usr/bin/x\n", "ExecStart=\"/never/closed\n"}) {
    EXPECT_FALSE(ReadServiceProgram(other)) << other;
  }
}

#ifndef _WIN32
// systemd's own reading of what is written: the calendar, then both units (with the program
// there, since verify checks that it can be run).
class SystemdAnalyze : public testing::Test {
 protected:
  void SetUp() override {
    // The test is skipped rather than failed where systemd is absent.
    if (!FindOnPath("systemd-analyze")) GTEST_SKIP() << "systemd-analyze is not installed";
  }
};

TEST_F(SystemdAnalyze, TakesTheCalendar) {
  // Midnight and the last minute bound the range of a day.
  for (const DailyTime time : {DailyTime{6, 30}, DailyTime{0, 0}, DailyTime{23, 59}}) {
    const ProgramRun run = RunProgram("systemd-analyze", {"calendar", OnCalendar(time)});
    EXPECT_EQ(run.exit_code, 0) << run.output;
    // systemd's normalized form equals what OnCalendar wrote, so the written text is already in
    // the form systemd prints.
    EXPECT_NE(run.output.find("Normalized form: " + OnCalendar(time)), std::string::npos)
        << run.output;
  }
}

TEST_F(SystemdAnalyze, VerifiesBothUnits) {
  const test::Folder folder;
  // The directory name holds a space, Chinese, `$` and `%`, so systemd itself must undo the
  // ExecStart quoting to find the program.
  const std::filesystem::path programs = folder / "my 车队 $x 100%";
  std::filesystem::create_directories(programs);
  const std::filesystem::path program = programs / "violation-query-batch";
  // verify checks that the program can be run, so it is a real script made executable for its
  // owner.
  test::WriteWhole(program, "#!/bin/sh\n");
  std::filesystem::permissions(program, std::filesystem::perms::owner_all);
  const Schedule schedule{
      "/home/u/a \"b\" $HOME 100%/名单.txt", {6, 30}, 30, "10.0.0.2:8080", program.string()};
  const std::string unit = UnitName(schedule.list);
  test::WriteWhole(folder / (unit + ".service"), ServiceUnit(schedule));
  test::WriteWhole(folder / (unit + ".timer"), TimerUnit(schedule));
  const ProgramRun run = RunProgram(
      "systemd-analyze",
      {"verify", (folder / (unit + ".service")).string(), (folder / (unit + ".timer")).string()});
  EXPECT_EQ(run.exit_code, 0) << run.output;
  // An empty output means verify printed no warning about either unit.
  EXPECT_EQ(run.output, "");
}
#endif

}  // namespace
}  // namespace vq::schedule
