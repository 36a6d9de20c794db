// The round's news posted to a robot of the tests' own on loopback: sent once when it is taken,
// tried twice when it is refused or never answered, and nothing sent for a round without news.
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <string>
#include <variant>

#include "notify/round_news.h"
#include "tests/support/loopback_server.h"

namespace vq::notify {
namespace {

using namespace std::chrono_literals;

constexpr const char* kRound = "2026-12-13T06:30:00+08:00";
// Distinctive, so any appearance in a reason or a request can be found.
constexpr const char* kSecret = "SEC-never-shown";
// Short timing, so the retried and unanswered cases end well inside the five seconds each case is
// allowed.
const NewsTiming kQuick{1000ms, 10ms};

// A zero length and a closed connection let the client read the refusal without waiting for more.
std::string Status500() {
  return "HTTP/1.1 500 Internal Server Error\r\nContent-Length: 0\r\nConnection: close\r\n\r\n";
}

// A rise is news, so a send is always attempted with this summary.
list::RoundSummary OneRise() {
  list::RoundSummary summary;
  summary.Add("京A12345", list::Check{4, "2026-12-13T06:31:02+08:00"},
              list::Check{2, "2026-12-01T06:30:40+08:00"});
  return summary;
}

// On loopback the path picks the robot; std::get throws if the address is refused.
RobotAddress At(const test::LoopbackServer& server, const std::string& path) {
  return std::get<RobotAddress>(ReadRobotAddress(server.Url(path)));
}

// requests is both the count the server sees and the attempts the outcome reports.
struct Case {
  const char* name;
  const char* path;
  test::Answer answer;
  NewsOutcome::Kind kind;
  std::size_t requests;
  const char* reason;  // a part of the reason
};

// Every failure is tried once more, so it reaches the server twice. The robot's own message is
// quoted with control bytes escaped: the ESC byte shows as \x1b.
TEST(SendRoundNews, SendsOnceWhenTakenAndTriesTwiceWhenRefused) {
  const Case cases[] = {
      {"taken",
       "/robot/send?access_token=T",
       {test::HttpReply(R"({"errcode":0,"errmsg":"ok"})")},
       NewsOutcome::Kind::kSent,
       1,
       ""},
      {"taken by 飞书",
       "/open-apis/bot/v2/hook/h",
       {test::HttpReply(R"({"code":0,"msg":"ok"})")},
       NewsOutcome::Kind::kSent,
       1,
       ""},
      {"HTTP 500",
       "/cgi-bin/webhook/send?key=K",
       {Status500()},
       NewsOutcome::Kind::kFailed,
       2,
       "refused: HTTP 500"},
      {"error code",
       "/robot/send?access_token=T",
       {test::HttpReply(R"({"errcode":310000,"errmsg":"sign not match\u001b[2J"})")},
       NewsOutcome::Kind::kFailed,
       2,
       "refused: errcode 310000: sign not match\\x1b[2J"},
      {"飞书 error code",
       "/open-apis/bot/v2/hook/h",
       {test::HttpReply(R"({"code":19021,"msg":"sign match fail"})")},
       NewsOutcome::Kind::kFailed,
       2,
       "refused: code 19021: sign match fail"},
      {"not JSON",
       "/robot/send",
       {test::HttpReply("<html>")},
       NewsOutcome::Kind::kFailed,
       2,
       "no JSON object"},
      {"never answered",
       "/robot/send",
       {test::HttpReply("{}"), true},
       NewsOutcome::Kind::kFailed,
       2,
       "did not answer in time"},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.name);
    test::LoopbackServer robot(each.answer);
    const auto started = std::chrono::steady_clock::now();
    const NewsOutcome outcome =
        SendRoundNews(At(robot, each.path), kSecret, OneRise(), kRound, kQuick);
    // The ceiling shows that both tries keep to kQuick's timing.
    EXPECT_LT(std::chrono::steady_clock::now() - started, 5s);
    EXPECT_EQ(outcome.kind, each.kind);
    EXPECT_EQ(robot.RequestCount(), each.requests);
    EXPECT_EQ(outcome.attempts, static_cast<int>(each.requests));
    EXPECT_NE(outcome.reason.find(each.reason), std::string::npos) << outcome.reason;
    EXPECT_EQ(outcome.reason.find(kSecret), std::string::npos);
    EXPECT_EQ(outcome.reason.find("access_token"), std::string::npos);
    // The secret may shape a signature, but it must never appear in any request itself.
    for (const std::string& request : robot.Requests()) {
      EXPECT_EQ(request.find(kSecret), std::string::npos);
      EXPECT_TRUE(request.starts_with("POST ")) << request;
    }
  }
}

// The server is destroyed at the block's end, so its port has no listener when the news is sent;
// both attempts are still made.
TEST(SendRoundNews, SaysWhenNothingListens) {
  std::string url;
  {
    const test::LoopbackServer gone(test::Answer{});
    url = gone.Url("/robot/send");
  }
  const NewsOutcome outcome =
      SendRoundNews(std::get<RobotAddress>(ReadRobotAddress(url)), "", OneRise(), kRound, kQuick);
  EXPECT_EQ(outcome.kind, NewsOutcome::Kind::kFailed);
  EXPECT_EQ(outcome.attempts, 2);
  EXPECT_NE(outcome.reason.find("not reached"), std::string::npos) << outcome.reason;
}

// A summary without a rise or a failure sends no request at all.
TEST(SendRoundNews, SendsNothingForARoundWithoutNews) {
  test::LoopbackServer robot(test::Answer{test::HttpReply(R"({"errcode":0})")});
  list::RoundSummary quiet;
  quiet.Add("京A1", list::Check{1, "b"}, list::Check{1, "a"});
  const NewsOutcome outcome =
      SendRoundNews(At(robot, "/robot/send"), kSecret, quiet, kRound, kQuick);
  EXPECT_EQ(outcome.kind, NewsOutcome::Kind::kNoNews);
  EXPECT_EQ(robot.RequestCount(), 0u);
}

}  // namespace
}  // namespace vq::notify
