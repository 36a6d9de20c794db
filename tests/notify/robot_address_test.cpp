// Which robot a webhook address belongs to, and the addresses refused.
#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "notify/robot_address.h"

namespace vq::notify {
namespace {

struct Known {
  const char* url;
  Robot robot;
  bool secure;
  const char* host;
  std::int64_t port;
  const char* target;
};

// The cases show how addresses are read: scheme and host case are folded, so the host is expected
// in lower case. A missing port becomes 443 for https and 80 for http, while a written port is
// kept. A fragment such as "#x" is dropped from the target, and a query with no path gets "/" in
// front of it. On loopback, plain http is accepted and the robot is told by its path alone, with
// an IPv6 host kept in its brackets.
TEST(ReadRobotAddress, KnowsEachRobotByItsHostOrItsPathOnLoopback) {
  const Known cases[] = {
      {"https://qyapi.weixin.qq.com/cgi-bin/webhook/send?key=K", Robot::kWeCom, true,
       "qyapi.weixin.qq.com", 443, "/cgi-bin/webhook/send?key=K"},
      {"HTTPS://OAPI.DingTalk.com/robot/send?access_token=T", Robot::kDingTalk, true,
       "oapi.dingtalk.com", 443, "/robot/send?access_token=T"},
      {"https://open.feishu.cn/open-apis/bot/v2/hook/abc", Robot::kFeishu, true, "open.feishu.cn",
       443, "/open-apis/bot/v2/hook/abc"},
      {"https://open.larksuite.com:8443/open-apis/bot/v2/hook/abc#x", Robot::kFeishu, true,
       "open.larksuite.com", 8443, "/open-apis/bot/v2/hook/abc"},
      {"https://oapi.dingtalk.com?access_token=T", Robot::kDingTalk, true, "oapi.dingtalk.com", 443,
       "/?access_token=T"},
      {"http://127.0.0.1:8080/cgi-bin/webhook/send?key=K", Robot::kWeCom, false, "127.0.0.1", 8080,
       "/cgi-bin/webhook/send?key=K"},
      {"http://localhost/robot/send?access_token=T", Robot::kDingTalk, false, "localhost", 80,
       "/robot/send?access_token=T"},
      {"http://[::1]:9/open-apis/bot/v2/hook/x", Robot::kFeishu, false, "[::1]", 9,
       "/open-apis/bot/v2/hook/x"},
  };
  for (const Known& each : cases) {
    SCOPED_TRACE(each.url);
    const auto read = ReadRobotAddress(each.url);
    // Stops this case before std::get would throw on a refusal.
    ASSERT_TRUE(std::holds_alternative<RobotAddress>(read));
    const RobotAddress& address = std::get<RobotAddress>(read);
    EXPECT_EQ(address.robot, each.robot);
    EXPECT_EQ(address.secure, each.secure);
    EXPECT_EQ(address.host, each.host);
    EXPECT_EQ(address.port, each.port);
    EXPECT_EQ(address.target, each.target);
  }
}

// One address that must be refused, with a piece of the expected reason.
struct Refused {
  const char* url;
  // Matched with find, so the wording around this piece can change without breaking the test.
  const char* reason;  // a part of the refusal
};

// Refused cases: a missing or foreign scheme, http off loopback, a known host with more after it,
// a user part, and a port that is zero, above 65535 or not a number. Also refused are an empty
// host, an unclosed IPv6 bracket, and a loopback path that is unknown or ends before the hook's
// name. So are CR LF, which would split the request's header lines, and non-ASCII bytes.
TEST(ReadRobotAddress, RefusesEveryOtherAddressWithoutRepeatingIt) {
  const Refused cases[] = {
      {"", "must begin with https://"},
      {"qyapi.weixin.qq.com/cgi-bin/webhook/send", "must begin with https://"},
      {"ftp://oapi.dingtalk.com/robot/send", "must begin with https://"},
      {"http://oapi.dingtalk.com/robot/send?access_token=T", "https:// only"},
      {"https://example.com/robot/send?access_token=T", "its host must be"},
      {"https://oapi.dingtalk.com.example.com/robot/send", "its host must be"},
      {"https://user@oapi.dingtalk.com/robot/send", "names a user"},
      {"https://oapi.dingtalk.com:0/robot/send", "its port"},
      {"https://oapi.dingtalk.com:99999/robot/send", "its port"},
      {"https://oapi.dingtalk.com:x/robot/send", "its port"},
      {"https:///robot/send", "names no host"},
      {"https://[::1/robot/send", "cut short"},
      {"http://127.0.0.1:8080/other?access_token=T", "on loopback its path"},
      {"http://127.0.0.1/open-apis/bot/v2/hook/", "on loopback its path"},
      {"https://oapi.dingtalk.com/robot/send?access_token=T\r\nX: y", "control"},
      {"https://oapi.dingtalk.com/robot/send?a=钉钉", "non-ASCII"},
  };
  for (const Refused& each : cases) {
    SCOPED_TRACE(each.url);
    const auto read = ReadRobotAddress(each.url);
    ASSERT_TRUE(std::holds_alternative<AddressRefusal>(read));
    const std::string& reason = std::get<AddressRefusal>(read).reason;
    EXPECT_NE(reason.find(each.reason), std::string::npos) << reason;
    // However the reason reads, it must not echo the token carried in the query, so a refusal that
    // is logged or shown keeps that part of the address out.
    EXPECT_EQ(reason.find("access_token=T"), std::string::npos) << reason;
  }
}

// These names are the ones the robot's messages and refusals show to people.
TEST(RobotName, NamesEachRobotAsItsUsersDo) {
  EXPECT_EQ(RobotName(Robot::kWeCom), "企业微信");
  EXPECT_EQ(RobotName(Robot::kDingTalk), "钉钉");
  EXPECT_EQ(RobotName(Robot::kFeishu), "飞书");
}

}  // namespace
}  // namespace vq::notify
