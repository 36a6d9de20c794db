// The crontab fallback end to end: the real command line registers, lists and removes a list's
// daily run through a stand-in crontab on PATH that keeps the table in a file, with no systemctl
// and no user manager to be found.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "schedule/crontab_table.h"
#include "tests/cli/cli_child.h"

namespace vq::test {
namespace {

namespace fs = std::filesystem;
using schedule::ListFingerprint;
using schedule::ScheduleName;

// Lines already in the user's table, which every registration and removal must keep in place and
// in order.
constexpr const char* kOthers = "MAILTO=me@example.com\n0 2 * * * /usr/local/bin/backup\n";

class CrontabProgram : public testing::Test {
 protected:
  CrontabProgram() {
    fs::create_directories(folder_ / "bin");
    fs::create_directories(List().parent_path());
    fs::copy_file(VQ_STAND_IN_CRONTAB, folder_ / "bin" / "crontab");
    WriteWhole(List(), U8(u8"京A12345\n"));
  }

  // The list's absolute path, which is what the table's marker and job line record.
  [[nodiscard]] fs::path List() const { return folder_ / U8(u8"我的 车队") / "fleet.txt"; }
  [[nodiscard]] std::string Table() const { return ReadWhole(folder_ / "table"); }

  // The program with only the stand-in on PATH (`bin` empty: nothing at all), this user's
  // scheduler state inside the folder.
  Ran Run(std::vector<std::string> arguments, const std::string& bin = "bin",
          const std::string& table = "table") {
    ChildStart start = CliStart(folder_, std::move(arguments));
    start.environment = {"PATH=" + (folder_ / bin).string(),
                         "CRONTAB_TABLE=" + (folder_ / table).string(),
                         "XDG_RUNTIME_DIR=" + folder_.Path().string(),
                         "XDG_CONFIG_HOME=" + folder_.Path().string(), "USER=tester"};
    return RunStarted(folder_, start);
  }

  // Registers at the given time with a 30-day recheck and no --out, so the list's own results file
  // is implied.
  Ran Schedule(const std::string& time) {
    return Run({"--batch", List().string(), "--schedule", time, "--recheck-after", "30d"});
  }

  Folder folder_;
};

TEST_F(CrontabProgram, SchedulesListsAndRemovesKeepingOtherLines) {
  WriteWhole(folder_ / "table", kOthers);
  const std::string list = List().string();
  const Ran scheduled = Run({"--batch", list, "--out", U8(u8"我的 车队/fleet.results.csv"),
                             "--recheck-after", "30d", "--schedule", "06:30"});
  EXPECT_EQ(scheduled.exit_code, 0) << scheduled.err;
  EXPECT_NE(scheduled.err.find("registered: " + ScheduleName(list) + ", every day at 06:30"),
            std::string::npos)
      << scheduled.err;
  // The job line names the CLI binary by its normalized absolute path, so it still resolves when
  // cron runs from elsewhere.
  const std::string program = BuildPath("../../cli/violation-query-batch").lexically_normal();
  // The entry is appended after the other lines. It is a marker comment with the list's
  // fingerprint and path, then "minute hour * * *" and each argument single-quoted. --out is not
  // carried, because the one given is the list's own results file.
  EXPECT_EQ(Table(), std::string(kOthers) + "# 违章批量查询 " + ListFingerprint(list) + ": " +
                         list + "\n30 6 * * * '" + program + "' '--unattended' '" + list +
                         "' '--recheck-after' '30d'\n");

  // Again at another time: replaced, not added.
  EXPECT_EQ(Schedule("7:05").exit_code, 0);
  // Registering 7:05 must swap "30 6" for "5 7" rather than add a second line.
  EXPECT_EQ(Table().find("30 6 * * *"), std::string::npos) << Table();
  EXPECT_NE(Table().find("\n5 7 * * * '"), std::string::npos) << Table();
  EXPECT_TRUE(Table().starts_with(kOthers)) << Table();

  // Each listed schedule is one tab-separated line: name, list path, HH:MM time and the scheduler
  // used.
  const std::string line = ScheduleName(list) + "\t" + list + "\t07:05\tcrontab\n";
  // The full listing and one filtered to this list both print the line; a different list prints
  // nothing.
  for (const std::vector<std::string>& arguments :
       {std::vector<std::string>{"--schedules"}, {"--batch", list, "--schedules"}}) {
    const Ran listed = Run(arguments);
    EXPECT_EQ(listed.exit_code, 0) << listed.err;
    EXPECT_EQ(listed.out, line);
  }
  EXPECT_EQ(Run({"--batch", "other.txt", "--schedules"}).out, "");

  const Ran removed = Run({"--batch", list, "--unschedule"});
  EXPECT_EQ(removed.exit_code, 0) << removed.err;
  EXPECT_NE(removed.err.find("removed: " + ScheduleName(list)), std::string::npos) << removed.err;
  EXPECT_EQ(Table(), kOthers);

  // A second removal still exits 0 and only notes that nothing was registered.
  const Ran again = Run({"--batch", list, "--unschedule"});
  EXPECT_EQ(again.exit_code, 0);
  EXPECT_NE(again.err.find("no daily run of"), std::string::npos) << again.err;
  const Ran none = Run({"--schedules"});
  EXPECT_EQ(none.out, "");
  EXPECT_NE(none.err.find("no daily runs are registered"), std::string::npos) << none.err;
}

TEST_F(CrontabProgram, AFirstScheduleMakesTheTable) {
  EXPECT_EQ(Schedule("06:30").exit_code, 0);
  EXPECT_EQ(schedule::CrontabEntries(Table()).size(), 1U) << Table();
}

// Exit codes by cause: 2 for arguments the schedule refuses, 3 for a missing list, and 7 when PATH
// offers no crontab, with the cron line to add by hand. 8 is for a crontab that fails, here
// because the table's folder does not exist.
TEST_F(CrontabProgram, SaysWhatCannotBeDone) {
  struct Case {
    std::vector<std::string> arguments;
    std::string bin;
    std::string table;
    int exit_code;
    std::string said;
  };
  const std::string list = List().string();
  const std::vector<Case> cases = {
      {{"--batch", list, "--schedule", "24:00"}, "bin", "table", 2, "not a time of day"},
      {{"--batch", list, "--schedule", "06:30", "--out", "other.csv"},
       "bin",
       "table",
       2,
       "the daily run writes the list's own results file"},
      {{"--batch", list, "--schedule", "06:30", "--recheck-after", "12h"},
       "bin",
       "table",
       2,
       "--recheck-after in whole days"},
      {{"--batch", "-", "--schedule", "06:30"}, "bin", "table", 2, "a list file"},
      {{"--batch", "missing.txt", "--schedule", "06:30"}, "bin", "table", 3, "no such file"},
      {{"--batch", list, "--schedule", "06:30"},
       "nothing",
       "table",
       7,
       "run this every day at 06:30 instead:"},
      {{"--schedules"}, "nothing", "table", 7, "no scheduler is available"},
      {{"--batch", list, "--schedule", "06:30"},
       "bin",
       "no/such/folder/table",
       8,
       "the system's scheduler refused: crontab exited with"},
  };
  for (const Case& c : cases) {
    const Ran ran = Run(c.arguments, c.bin, c.table);
    EXPECT_EQ(ran.exit_code, c.exit_code) << c.said << "\n" << ran.err;
    EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
  }
  // None of these runs may have created the table.
  EXPECT_FALSE(fs::exists(folder_ / "table"));
}

}  // namespace
}  // namespace vq::test
