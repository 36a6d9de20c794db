// The round's news from the real program to a robot of the tests' own on loopback: one message
// for a round with news (a roster's people beside its plates), none for a round without, and a
// robot that refuses it asked twice without changing how the run ends.
#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "notify/robot_signature.h"
#include "tests/cli/cli_child.h"
#include "tests/cli/program_fixture.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"

namespace vq::test {
namespace {

constexpr const char* kSecret = "SEC-of-the-office";
constexpr int kSomeFailed = 6;

// The list's two plates, their counts set by each test.
const std::string kRising = U8(u8"京A12345");
const std::string kSteady = U8(u8"京A00001");

// A run of the list with the robot at `webhook`, its secret in the environment.
Ran RunWithRobot(const Folder& folder, const LoopbackServer& service, const std::string& webhook,
                 std::vector<std::string> more = {}) {
  std::vector<std::string> arguments{
      "--service", Service(service), "--batch", "list.txt",         "--out", "out.csv", "--pause",
      "0",         "--retries",      "0",       "--notify-webhook", webhook};
  arguments.insert(arguments.end(), more.begin(), more.end());
  ChildStart start = CliStart(folder, arguments);
  start.environment.push_back(std::string("VIOLATION_QUERY_WEBHOOK_SECRET=") + kSecret);
  return RunStarted(folder, start);
}

// The request line's target: "POST /robot/send?... HTTP/1.1".
std::string TargetOf(const std::string& request) {
  const std::size_t start = request.find(' ') + 1;
  return request.substr(start, request.find(' ', start) - start);
}

std::string QueryValue(const std::string& target, const std::string& name) {
  const std::size_t at = target.find("&" + name + "=");
  if (at == std::string::npos) return {};
  const std::size_t start = at + name.size() + 2;
  return target.substr(start, target.find('&', start) - start);
}

std::string PercentDecoded(const std::string& text) {
  std::string decoded;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size()) {
      decoded += static_cast<char>(std::stoi(text.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

TEST(CliNotify, ARoundWithARiseSendsOneSignedMessageAndAQuietRoundNone) {
  CountsByPlate counts;
  counts.Set(U8(u8"A12345"), "2");
  counts.Set(U8(u8"A00001"), "1");
  LoopbackServer service(counts.Rule());
  LoopbackServer robot(Answer{HttpReply(R"({"errcode":0,"errmsg":"ok"})")});
  const std::string webhook = robot.Url("/robot/send?access_token=T0KEN");
  Folder folder;
  // A roster: whom it names comes with each plate into the news.
  WriteWhole(folder / "list.txt",
             U8(u8"车牌号,司机\n") + kRising + U8(u8",张三\n") + kSteady + U8(u8",李四\n"));

  // First checks only: nothing to tell.
  const Ran first = RunWithRobot(folder, service, webhook);
  EXPECT_EQ(first.exit_code, 0) << first.err;
  EXPECT_EQ(robot.RequestCount(), 0u);

  counts.Set(U8(u8"A12345"), "4");
  const std::int64_t before_ms = std::chrono::duration_cast<std::chrono::milliseconds>(
                                     std::chrono::system_clock::now().time_since_epoch())
                                     .count();
  const Ran second = RunWithRobot(folder, service, webhook, {"--new-round"});
  EXPECT_EQ(second.exit_code, 0) << second.err;
  ASSERT_EQ(robot.RequestCount(), 1u);
  const std::string request = robot.Requests().front();
  EXPECT_EQ(request.find(kSecret), std::string::npos) << request;

  const std::string target = TargetOf(request);
  EXPECT_TRUE(target.starts_with("/robot/send?access_token=T0KEN&timestamp=")) << target;
  const std::string timestamp = QueryValue(target, "timestamp");
  ASSERT_FALSE(timestamp.empty()) << target;
  const std::int64_t timestamp_ms = std::stoll(timestamp);
  EXPECT_GE(timestamp_ms, before_ms);
  // An HTTP client may write the escapes' hex digits in either case; they mean the same.
  EXPECT_EQ(PercentDecoded(target.substr(target.find("&timestamp="))),
            PercentDecoded(*notify::DingTalkSignatureQuery(kSecret, timestamp_ms)));

  const nlohmann::json body = nlohmann::json::parse(BodyOf(request));
  EXPECT_EQ(body.at("msgtype"), "text");
  const std::string text = body.at("text").at("content");
  EXPECT_NE(text.find(U8(u8"1 辆违章增加")), std::string::npos) << text;
  EXPECT_NE(text.find(kRising + U8(u8"（张三）：2 → 4（")), std::string::npos) << text;
#ifndef _WIN32
  // Under Wine the program's standard error reaches the console, not the test's file.
  EXPECT_NE(second.err.find(kRising + U8(u8"（张三）: 2 on ")), std::string::npos) << second.err;
#endif
  EXPECT_EQ(text.find(kSteady), std::string::npos) << text;

  // The same counts again: no news, no message.
  const Ran third = RunWithRobot(folder, service, webhook, {"--new-round"});
  EXPECT_EQ(third.exit_code, 0) << third.err;
  EXPECT_EQ(robot.RequestCount(), 1u);
}

TEST(CliNotify, ARobotThatRefusesIsAskedTwiceAndTheExitCodeStays) {
  CountsByPlate counts;
  counts.Set(U8(u8"A00001"), "1");  // 京A12345 gets no usable answer: a failed plate is news
  LoopbackServer service(counts.Rule());
  LoopbackServer robot(Answer{
      "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n"});
  Folder folder;
  WriteWhole(folder / "list.txt", kRising + "\n" + kSteady + "\n");

  const Ran ran = RunWithRobot(folder, service, robot.Url("/cgi-bin/webhook/send?key=K"));
  EXPECT_EQ(ran.exit_code, kSomeFailed);
  ASSERT_EQ(robot.RequestCount(), 2u);
  const nlohmann::json body = nlohmann::json::parse(BodyOf(robot.Requests().back()));
  EXPECT_EQ(body.at("msgtype"), "markdown");
  EXPECT_NE(
      body.at("markdown").at("content").get<std::string>().find(U8(u8"查询失败：\n") + kRising),
      std::string::npos);
#ifndef _WIN32
  EXPECT_NE(ran.err.find(U8(u8"notify: the 企业微信 robot at 127.0.0.1 got no message (2 tries): "
                            u8"refused: HTTP 500\n")),
            std::string::npos)
      << ran.err;
  EXPECT_EQ(ran.err.find("key=K"), std::string::npos) << ran.err;
#endif
}

TEST(CliNotify, AnAddressOfNoRobotIsAUsageErrorBeforeAnythingIsAsked) {
  LoopbackServer service(ByPlate);
  Folder folder;
  WriteWhole(folder / "list.txt", kRising + "\n");
  const std::vector<std::string> addresses{
      "https://example.com/robot/send?access_token=T0KEN",
      "http://oapi.dingtalk.com/robot/send?access_token=T0KEN",
      service.Url("/elsewhere?access_token=T0KEN"),
  };
  for (const std::string& address : addresses) {
    SCOPED_TRACE(address);
    const Ran ran = RunWithRobot(folder, service, address);
    EXPECT_EQ(ran.exit_code, 2);
#ifndef _WIN32
    EXPECT_NE(ran.err.find("--notify-webhook: not a robot's webhook address: "), std::string::npos)
        << ran.err;
    EXPECT_EQ(ran.err.find("T0KEN"), std::string::npos) << ran.err;
#endif
  }
  EXPECT_EQ(service.RequestCount(), 0u);
}

}  // namespace
}  // namespace vq::test
