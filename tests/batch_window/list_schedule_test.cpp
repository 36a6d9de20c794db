// The 定时查询 dialog's work for the open list, with a stand-in crontab on PATH and this user's
// settings in the test's folder: the robot checked before anything is registered and kept apart
// from the command line; a schedule whose program was moved or whose list was deleted shown as
// broken, and mended by saving again.
#include "batch_window/list_schedule.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <string>

#include "batch_window/batch_texts.h"
#include "batch_window/private_files.h"
#include "batch_window/robot_settings.h"
#include "batch_window/schedule_robot_texts.h"
#include "schedule/crontab_table.h"
#include "schedule/user_scheduler.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"
#include "text/gbk_utf8.h"

namespace vq::batch {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDingTalk = "https://oapi.dingtalk.com/robot/send?access_token=T";

class ListSchedule : public testing::Test {
 protected:
  ListSchedule() {
    fs::create_directories(folder_ / "bin");
    fs::copy_file(VQ_STAND_IN_CRONTAB, folder_ / "bin" / "crontab");
    setenv("PATH", (folder_ / "bin").c_str(), 1);
    setenv("CRONTAB_TABLE", (folder_ / "table").c_str(), 1);
    setenv("XDG_RUNTIME_DIR", folder_.Path().c_str(), 1);
    setenv("XDG_CONFIG_HOME", folder_.Path().c_str(), 1);
    test::WriteWhole(list_, "A00001\n");
  }
  [[nodiscard]] std::string Table() const { return test::ReadWhole(folder_ / "table"); }
  ScheduleShown Save(const RobotChoice& robot) {
    return SaveSchedule(list_.string(), 7, 15, 10, {}, robot);
  }

  test::Folder folder_;
  const fs::path list_ = folder_ / "fleet.txt";
};

TEST_F(ListSchedule, ChecksTheRobotThenKeepsItApartFromTheCommandLine) {
  struct Refused {
    RobotChoice robot;
    Text said;
  };
  const Refused refused[] = {
      {{"https://example.com/hook", {}}, RobotRefusedText(Text())},
      {{kDingTalk, {}}, RobotNeedsSecretText(test::Gbk(u8"钉钉"))},
  };
  for (const Refused& r : refused) {
    const ScheduleShown shown = Save(r.robot);
    EXPECT_FALSE(shown.scheduled);
    EXPECT_EQ(shown.robot_address, Text(r.robot.address));  // kept in its box, to be put right
    EXPECT_EQ(shown.hour, 7);
    EXPECT_TRUE(GbkToUtf8(shown.said).starts_with(GbkToUtf8(r.said))) << GbkToUtf8(shown.said);
    EXPECT_FALSE(fs::exists(folder_ / "table"));
  }

  ScheduleShown shown = Save({kDingTalk, "SEC-secret"});
  EXPECT_EQ(shown.said, ScheduleSavedText(Text("07:15"), 10));
  EXPECT_EQ(shown.robot_address, Text(kDingTalk));
  EXPECT_TRUE(shown.secret_saved);
  EXPECT_EQ(Table().find("access_token"), std::string::npos) << Table();
  EXPECT_EQ(Table().find("SEC-secret"), std::string::npos) << Table();
  // Shown again with the secret's text nowhere; saved again with its box empty, the secret stays.
  shown = LookUpSchedule(list_.string());
  EXPECT_EQ(shown.robot_address, Text(kDingTalk));
  EXPECT_TRUE(shown.secret_saved);
  static_cast<void>(Save({kDingTalk, {}}));
  EXPECT_EQ(LoadRobotSettings(UserSettingsFolder(), list_.string()),
            (RobotSettings{kDingTalk, "SEC-secret"}));

  shown = RemoveSchedule(list_.string());
  EXPECT_EQ(shown.said, ScheduleRemovedText());
  EXPECT_TRUE(shown.robot_address.Empty());
  EXPECT_FALSE(LoadRobotSettings(UserSettingsFolder(), list_.string()));
}

TEST_F(ListSchedule, AScheduleWhoseProgramOrListIsGoneIsBrokenUntilSavedAgain) {
  const fs::path program = folder_ / "old" / "violation-query-batch";
  fs::create_directories(program.parent_path());
  test::WriteWhole(program, "");
  const schedule::Schedule daily{list_.string(), {6, 30}, 30, {}, program.string()};
  test::WriteWhole(folder_ / "table", schedule::CrontabEntry(daily));
  const ScheduleShown first = LookUpSchedule(list_.string());
  EXPECT_FALSE(first.broken) << GbkToUtf8(first.state);

  struct Gone {
    fs::path path;
    Text state;
  };
  for (const Gone& gone : {Gone{program, BrokenProgramText()}, Gone{list_, BrokenListText()}}) {
    const fs::path kept = fs::path(gone.path) += ".kept";
    fs::rename(gone.path, kept);
    const ScheduleShown shown = LookUpSchedule(list_.string());
    EXPECT_TRUE(shown.broken);
    EXPECT_TRUE(shown.scheduled);
    EXPECT_EQ(shown.state, gone.state) << GbkToUtf8(shown.state);
    // What the status line asks as the list opens: the scheduler's part alone, the same.
    const ScheduleShown state = LookUpScheduleState(list_.string());
    EXPECT_TRUE(state.broken);
    EXPECT_EQ(state.state, gone.state);
    fs::rename(kept, gone.path);
  }

  fs::remove(program);
  const ScheduleShown mended = Save({});
  EXPECT_FALSE(mended.broken);
  const auto entries = schedule::CrontabEntries(Table());
  ASSERT_EQ(entries.size(), 1U) << Table();
  EXPECT_EQ(entries[0].program, schedule::UnattendedProgramPath());
  EXPECT_EQ(entries[0].time, (schedule::DailyTime{7, 15}));
}

}  // namespace
}  // namespace vq::batch
