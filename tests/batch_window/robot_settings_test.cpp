// A list's saved office robot: its file's text read back, the file only this user may read, the
// secret sealed for this user (by DPAPI on Windows), replaced, and gone once removed.
#include "batch_window/robot_settings.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "batch_window/private_files.h"
#include "batch_window/robot_settings_text.h"
#include "tests/support/test_files.h"

namespace vq::batch {
namespace {

namespace fs = std::filesystem;

constexpr const char* kDingTalk = "https://oapi.dingtalk.com/robot/send?access_token=T";

TEST(RobotSettingsText, ReadsWhatItWroteAndNothingElse) {
  const StoredRobot robot{"/home/u/我的 车队/fleet.txt", kDingTalk, std::string("\0\x01\xFFS", 4)};
  EXPECT_EQ(ReadRobotSettingsText(RobotSettingsText(robot)), robot);
  const StoredRobot plain{"/home/u/fleet.txt", kDingTalk, {}};
  EXPECT_EQ(ReadRobotSettingsText(RobotSettingsText(plain)), plain);
  EXPECT_EQ(ReadRobotSettingsText("list=/a\r\naddress=x\r\nsecret=53\r\nlater=1\r\n"),
            (StoredRobot{"/a", "x", "S"}));
  for (const std::string& other :
       {std::string(), std::string("list=/a\n"), std::string("address=x\n"),
        std::string("list=\naddress=x\n"), std::string("list=/a\naddress=x\nsecret=5\n"),
        std::string("list=/a\naddress=x\nsecret=5g\n"),
        "list=/a\naddress=x\n#" + std::string(kMostRobotSettingsBytes, ' ')}) {
    EXPECT_FALSE(ReadRobotSettingsText(other)) << other.substr(0, 40);
  }
}

TEST(RobotSettings, SealsTheSecretForThisUser) {
  for (const std::string secret : {"SEC0123456789abcdef", "密钥 with spaces"}) {
    const auto sealed = SealSecret(secret);
    ASSERT_TRUE(sealed) << secret;
#ifdef _WIN32
    EXPECT_EQ(sealed->find(secret), std::string::npos) << secret;
#endif
    EXPECT_EQ(UnsealSecret(*sealed), secret);
  }
#ifdef _WIN32
  EXPECT_FALSE(UnsealSecret("not a sealed blob"));
#endif
}

TEST(RobotSettings, KeepsOneListsRobotWhereOnlyThisUserReadsIt) {
  const test::Folder folder;
  const fs::path settings = folder / "config" / "violation-query";
  const std::string list = (folder / "fleet.txt").string();
  const RobotSettings robot{kDingTalk, "SEC-secret"};
  EXPECT_FALSE(LoadRobotSettings(settings, list));
  ASSERT_EQ(SaveRobotSettings(settings, list, robot), std::nullopt);
  EXPECT_EQ(LoadRobotSettings(settings, list), robot);
  // The same list however it is written; another list has none.
  EXPECT_EQ(LoadRobotSettings(settings, (folder / "." / "fleet.txt").string()), robot);
  EXPECT_FALSE(LoadRobotSettings(settings, (folder / "vans.txt").string()));
  const fs::path file = RobotSettingsPath(settings, list);
  EXPECT_EQ(file.parent_path(), settings);
  EXPECT_EQ(test::ReadWhole(file).find("SEC-secret"), std::string::npos);
#ifndef _WIN32
  EXPECT_EQ(fs::status(file).permissions(), fs::perms::owner_read | fs::perms::owner_write);
  EXPECT_EQ(fs::status(settings).permissions(), fs::perms::owner_all);
#endif
  // Replaced whole, with no temporary file left beside it.
  const RobotSettings other{"https://qyapi.weixin.qq.com/cgi-bin/webhook/send?key=K", {}};
  ASSERT_EQ(SaveRobotSettings(settings, list, other), std::nullopt);
  EXPECT_EQ(LoadRobotSettings(settings, list), other);
  EXPECT_EQ(std::distance(fs::directory_iterator(settings), fs::directory_iterator()), 1);

  // A file of this name that names another list (two paths of one fingerprint) is not its robot.
  test::WriteWhole(file, RobotSettingsText({"/elsewhere/fleet.txt", kDingTalk, {}}));
  EXPECT_FALSE(LoadRobotSettings(settings, list));
  EXPECT_TRUE(RemoveRobotSettings(settings, list));
  EXPECT_FALSE(fs::exists(file));
  EXPECT_TRUE(RemoveRobotSettings(settings, list));
  EXPECT_EQ(SaveRobotSettings(settings, list, {"https://x\n", {}}).has_value(), true);
  EXPECT_EQ(SaveRobotSettings({}, list, robot).has_value(), true);
}

}  // namespace
}  // namespace vq::batch
