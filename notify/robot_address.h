// Which office robot a webhook address belongs to, known by its host (or, on loopback, by its
// path), and the parts of the address a request needs. Pure functions; any thread.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <variant>

namespace vq::notify {

enum class Robot { kWeCom, kDingTalk, kFeishu };

// The robot's name as its users know it (UTF-8): 企业微信, 钉钉, 飞书.
[[nodiscard]] std::string_view RobotName(Robot robot);

struct RobotAddress {
  Robot robot = Robot::kWeCom;
  bool secure = true;  // https
  std::string host;    // lower case; an IPv6 address in its brackets
  std::int64_t port = 443;
  std::string target;  // the path and its query, as written ("/robot/send?access_token=…")
};

// The refusal says what is wrong without repeating the address: its query holds the robot's
// token, which belongs in no log.
struct AddressRefusal {
  std::string reason;
};

// The robots' own hosts take HTTPS only; a server on loopback (a test's) is known by the path
// its robot uses and may speak plain HTTP.
[[nodiscard]] std::variant<RobotAddress, AddressRefusal> ReadRobotAddress(std::string_view url);

}  // namespace vq::notify
