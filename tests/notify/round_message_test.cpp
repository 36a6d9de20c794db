// The round's news as each robot's message: its JSON read back, and the size limits.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "notify/round_message.h"

namespace vq::notify {
namespace {

using nlohmann::json;

constexpr const char* kRound = "2026-12-13T06:30:00+08:00";

// A summary with one rise (2 → 4), one unchanged plate (1 → 1) that is no news and must not
// appear, and one plate that failed with no check on either side.
list::RoundSummary OneRiseOneFailure() {
  list::RoundSummary summary;
  summary.Add("京A12345", list::Check{4, "2026-12-13T06:31:02+08:00"},
              list::Check{2, "2026-12-01T06:30:40+08:00"});
  summary.Add("京A00000", list::Check{1, "2026-12-13T06:31:09+08:00"},
              list::Check{1, "2026-12-01T06:30:41+08:00"});
  summary.Add("沪B7", std::nullopt, std::nullopt);
  return summary;
}

// Every plate here rose 2 → 4 and is named 京A10000 and upward, so each listed plate line begins
// with "\n京A" and can be counted; roster_values are given to every plate alike.
list::RoundSummary Risen(int plates, const std::vector<std::string>& roster_values = {}) {
  list::RoundSummary summary;
  for (int i = 0; i < plates; ++i) {
    summary.Add("京A" + std::to_string(10000 + i), list::Check{4, "2026-12-13T06:31:02+08:00"},
                list::Check{2, "2026-12-01T06:30:40+08:00"}, roster_values);
  }
  return summary;
}

// The message's text as the robot shows it.
std::string TextOf(Robot robot, const json& body) {
  switch (robot) {
    case Robot::kWeCom:
      return body.at("markdown").at("content");
    case Robot::kDingTalk:
      return body.at("text").at("content");
    case Robot::kFeishu:
      return body.at("content").at("text");
  }
  return {};
}

// Counts overlapping matches too, since each search restarts one byte past the last hit: "aaa"
// holds "aa" twice.
std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t count = 0;
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++count;
  }
  return count;
}

// An ISO time is shortened to month and day, the earlier check stands on the left of each arrow
// and the latest on the right, and a non-empty who goes in parentheses after the plate.
TEST(RiseLine, ShowsBothCountsAndBothDates) {
  EXPECT_EQ(
      RiseLine(
          {"京A12345", {2, "2026-12-01T06:30:40+08:00"}, {4, "2026-12-13T06:31:02+08:00"}, ""}),
      "京A12345：2 → 4（12月01日 → 12月13日）");
  // A time of another shape is shown as it is.
  EXPECT_EQ(RiseLine({"京A1", {0, "a"}, {1, "b"}, ""}), "京A1：0 → 1（a → b）");
  EXPECT_EQ(RiseLine({"京A1", {0, "a"}, {1, "b"}, "张三"}), "京A1（张三）：0 → 1（a → b）");
}

// A fall, an unchanged count and a first check, even one with a count above zero, are all quiet.
TEST(HasNews, OnlyARiseOrAFailureIsNews) {
  list::RoundSummary quiet;
  quiet.Add("京A1", list::Check{1, "b"}, list::Check{1, "a"});
  quiet.Add("京A2", list::Check{0, "b"}, list::Check{1, "a"});
  quiet.Add("京A3", list::Check{5, "b"}, std::nullopt);
  EXPECT_FALSE(HasNews(quiet));
  EXPECT_TRUE(HasNews(OneRiseOneFailure()));
}

// The key that names the message type differs between robots, so it is part of each shape.
struct Shape {
  Robot robot;
  const char* type_key;
  const char* type;
};

// The headline shows the round's start as month, day, hour and minute, and counts the rises and
// the failures. The unchanged plate is left out, and with nothing cut there is no "另有" tail.
TEST(RoundMessageBody, IsEachRobotsOwnMessageWithTheRisenAndFailedPlates) {
  const Shape shapes[] = {
      {Robot::kWeCom, "msgtype", "markdown"},
      {Robot::kDingTalk, "msgtype", "text"},
      {Robot::kFeishu, "msg_type", "text"},
  };
  for (const Shape& shape : shapes) {
    SCOPED_TRACE(RobotName(shape.robot));
    const json body = json::parse(RoundMessageBody(shape.robot, OneRiseOneFailure(), kRound, {}));
    EXPECT_EQ(body.at(shape.type_key), shape.type);
    const std::string text = TextOf(shape.robot, body);
    EXPECT_NE(text.find("12月13日 06:30：1 辆违章增加，1 辆查询失败"), std::string::npos) << text;
    EXPECT_NE(text.find("\n京A12345：2 → 4（12月01日 → 12月13日）"), std::string::npos) << text;
    EXPECT_NE(text.find("查询失败：\n沪B7"), std::string::npos) << text;
    EXPECT_EQ(text.find("京A00000"), std::string::npos) << text;
    EXPECT_EQ(text.find("另有"), std::string::npos) << text;
  }
}

// The given fields sit at the top level of the JSON, beside the message and not inside it.
TEST(RoundMessageBody, CarriesTheGivenFieldsBesideTheMessage) {
  const json body = json::parse(RoundMessageBody(Robot::kFeishu, OneRiseOneFailure(), kRound,
                                                 {{"timestamp", "1700000000"}, {"sign", "S="}}));
  EXPECT_EQ(body.at("timestamp"), "1700000000");
  EXPECT_EQ(body.at("sign"), "S=");
}

// Roster values are joined as RosterWho joins them, so an empty first value is skipped.
TEST(RoundMessageBody, NamesWhomTheRosterPutsBesideEachPlate) {
  list::RoundSummary summary;
  summary.Add("京A12345", list::Check{4, "2026-12-13T06:31:02+08:00"},
              list::Check{2, "2026-12-01T06:30:40+08:00"}, {"销售部", "张三"});
  summary.Add("沪B7", std::nullopt, std::nullopt, {"", "李四"});
  const std::string text = TextOf(
      Robot::kDingTalk, json::parse(RoundMessageBody(Robot::kDingTalk, summary, kRound, {})));
  EXPECT_NE(text.find("\n京A12345（销售部 张三）：2 → 4（12月01日 → 12月13日）"), std::string::npos)
      << text;
  EXPECT_NE(text.find("查询失败：\n沪B7（李四）"), std::string::npos) << text;
}

struct Limited {
  Robot robot;
  int plates;
  std::string who;  // beside every plate
};

// WeCom's limit applies to the content text, which must also come within 100 bytes of it, so
// cutting does not waste room. The other two limits apply to the whole serialized body, extra
// fields included. A plate left out is counted in the tail: 1000 plates with 640 shown end in
// "\n……另有 360 辆".
TEST(RoundMessageBody, KeepsWithinEachRobotsLimitAndCountsThePlatesLeftOut) {
  // The longest names a roster gives (list::kRosterWhoByteLimit) leave fewer plates, never more
  // bytes.
  const std::string longest(list::kRosterWhoByteLimit, 'x');
  const Limited cases[] = {{Robot::kWeCom, 300, ""},          {Robot::kDingTalk, 1000, ""},
                           {Robot::kFeishu, 1000, ""},        {Robot::kWeCom, 300, longest},
                           {Robot::kDingTalk, 1000, longest}, {Robot::kFeishu, 1000, longest}};
  for (const Limited& each : cases) {
    SCOPED_TRACE(std::string(RobotName(each.robot)) + " " + each.who);
    // The fields are included at full length because they count against the body limits.
    const std::string serialized = RoundMessageBody(
        each.robot, Risen(each.plates, {each.who}), kRound,
        {{"timestamp", "1700000000"}, {"sign", "PiO7POLlSx/DM2qf8Dy/XCWeJK3exVnevp5G99LEN2M="}});
    const std::string text = TextOf(each.robot, json::parse(serialized));
    switch (each.robot) {
      case Robot::kWeCom:
        EXPECT_LE(text.size(), kWeComContentLimit);
        EXPECT_GT(text.size(), kWeComContentLimit - 100);
        break;
      case Robot::kDingTalk:
        EXPECT_LE(serialized.size(), kDingTalkBodyLimit);
        break;
      case Robot::kFeishu:
        EXPECT_LE(serialized.size(), kFeishuBodyLimit);
        break;
    }
    const std::size_t shown = Occurrences(text, "\n京A");
    ASSERT_GT(shown, 0u);
    ASSERT_LT(shown, static_cast<std::size_t>(each.plates));
    const std::string tail = "\n……另有 " + std::to_string(each.plates - shown) + " 辆";
    EXPECT_TRUE(text.ends_with(tail)) << text.substr(text.size() - 80);
  }
}

TEST(RoundMessageBody, ReplacesBytesThatAreNotUtf8) {
  list::RoundSummary summary;
  // The lone 0xFF is not UTF-8; the text must carry U+FFFD in its place, or the body would not
  // parse as JSON.
  summary.Add("京\xff", std::nullopt, std::nullopt);
  const json body = json::parse(RoundMessageBody(Robot::kDingTalk, summary, kRound, {}));
  EXPECT_NE(TextOf(Robot::kDingTalk, body).find("京\xEF\xBF\xBD"), std::string::npos);
}

}  // namespace
}  // namespace vq::notify
