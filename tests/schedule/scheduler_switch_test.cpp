// Changing schedulers on Linux never leaves a list registered twice: a timer registered where a
// user manager has come up takes the list's crontab line out, and a crontab line registered where
// it is gone takes the timer out. A stand-in crontab and systemctl on PATH, the user manager's
// socket and the unit folder inside the test's folder.
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <string>

#include "schedule/crontab_table.h"
#include "schedule/systemd_units.h"
#include "schedule/user_scheduler.h"
#include "tests/support/test_files.h"

namespace vq::schedule {
namespace {

namespace fs = std::filesystem;
using Kind = SchedulerResult::Kind;

constexpr const char* kOthers = "0 2 * * * /usr/local/bin/backup\n";

class SchedulerSwitch : public testing::Test {
 protected:
  SchedulerSwitch() {
    fs::create_directories(folder_ / "bin");
    fs::create_directories(folder_ / "systemd");
    fs::copy_file(VQ_STAND_IN_CRONTAB, folder_ / "bin" / "crontab");
    const fs::path systemctl = folder_ / "bin" / "systemctl";
    test::WriteWhole(systemctl, "#!/bin/sh\necho \"$@\" >>\"$SYSTEMCTL_CALLS\"\n");
    fs::permissions(systemctl, fs::perms::owner_all);
    test::WriteWhole(folder_ / "table", kOthers);
    setenv("PATH", (folder_ / "bin").c_str(), 1);
    setenv("CRONTAB_TABLE", (folder_ / "table").c_str(), 1);
    setenv("SYSTEMCTL_CALLS", (folder_ / "systemctl-calls").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
  }

  // The user manager's socket: systemctl --user has someone to ask while it is there.
  void UserManager(bool runs) {
    const fs::path socket = folder_ / "systemd" / "private";
    if (runs) {
      test::WriteWhole(socket, "");
    } else {
      fs::remove(socket);
    }
  }
  [[nodiscard]] fs::path Timer() const {
    return folder_ / "systemd" / "user" / (UnitName(daily_.list) + ".timer");
  }
  [[nodiscard]] std::string Table() const { return test::ReadWhole(folder_ / "table"); }

  test::Folder folder_;
  const Schedule daily_{"/home/u/fleet.txt", {6, 30}, 30, {}, "/usr/bin/violation-query-batch"};
};

TEST_F(SchedulerSwitch, TheListRunsFromOneSchedulerOnly) {
  const SchedulerResult cron = Register(daily_);
  ASSERT_EQ(cron.kind, Kind::kDone) << cron.reason;
  EXPECT_EQ(cron.where, "crontab");
  EXPECT_EQ(Table(), kOthers + CrontabEntry(daily_));

  UserManager(true);
  const SchedulerResult timer = Register(daily_);
  ASSERT_EQ(timer.kind, Kind::kDone) << timer.reason;
  EXPECT_EQ(timer.where, "systemd user timer " + Timer().string());
  EXPECT_EQ(Table(), kOthers);
  EXPECT_NE(test::ReadWhole(folder_ / "systemctl-calls")
                .find("--user enable --now " + UnitName(daily_.list) + ".timer\n"),
            std::string::npos);
  ScheduleListing listing = ScheduleOfList(daily_.list);
  ASSERT_EQ(listing.schedules.size(), 1U);
  EXPECT_EQ(listing.schedules[0].program, daily_.program);

  UserManager(false);
  const SchedulerResult back = Register(daily_);
  ASSERT_EQ(back.kind, Kind::kDone) << back.reason;
  EXPECT_EQ(back.where, "crontab");
  EXPECT_FALSE(fs::exists(Timer()));
  EXPECT_FALSE(fs::exists(fs::path(Timer()).replace_extension(".service")));
  listing = ScheduleOfList(daily_.list);
  ASSERT_EQ(listing.schedules.size(), 1U);
  EXPECT_EQ(listing.schedules[0].where, "crontab");

  EXPECT_EQ(Unregister(daily_.list).kind, Kind::kDone);
  EXPECT_EQ(Table(), kOthers);
  EXPECT_EQ(Unregister(daily_.list).kind, Kind::kNotScheduled);
}

}  // namespace
}  // namespace vq::schedule
