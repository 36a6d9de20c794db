/*
 * Checks a webhook URL, splits it into scheme, host, port and target, then names its robot. A
 * known robot host must use https, and a loopback host is accepted only when its path is one a
 * robot uses. Each failed rule returns an AddressRefusal with a fixed reason that never repeats
 * the URL.
 */
#include "notify/robot_address.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <optional>

namespace vq::notify {
namespace {

struct KnownHost {
  std::string_view host;
  Robot robot;
};

// Compared exactly against the lowered host, so a subdomain or a trailing dot does not match.
constexpr std::array kRobotHosts = {
    KnownHost{"qyapi.weixin.qq.com", Robot::kWeCom},
    KnownHost{"oapi.dingtalk.com", Robot::kDingTalk},
    KnownHost{"open.feishu.cn", Robot::kFeishu},
    KnownHost{"open.larksuite.com", Robot::kFeishu},
};

constexpr std::array<std::string_view, 3> kLoopbackHosts = {"127.0.0.1", "localhost", "[::1]"};

constexpr std::string_view kWeComPath = "/cgi-bin/webhook/send";
constexpr std::string_view kDingTalkPath = "/robot/send";
constexpr std::string_view kFeishuPathPrefix = "/open-apis/bot/v2/hook/";

constexpr std::int64_t kHighestPort = 65535;

AddressRefusal Refused(std::string reason) {
  return AddressRefusal{"not a robot's webhook address: " + std::move(reason)};
}

std::string Lowered(std::string_view text) {
  std::string lowered(text);
  std::transform(lowered.begin(), lowered.end(), lowered.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return lowered;
}

// Only printable ASCII goes into a request line; anything else could split it.
bool PrintableAscii(std::string_view url) {
  return std::all_of(url.begin(), url.end(), [](char c) { return c > ' ' && c < 0x7f; });
}

// At most five digits keeps the sum small. 0 and anything above 65535 fail, so "080" is 80 while
// "65536" is refused.
std::optional<std::int64_t> PortNumber(std::string_view digits) {
  if (digits.empty() || digits.size() > 5) return std::nullopt;
  std::int64_t port = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return std::nullopt;
    port = port * 10 + (c - '0');
  }
  if (port == 0 || port > kHighestPort) return std::nullopt;
  return port;
}

// Only the part before '?' is matched. "/robot/send?access_token=x" is 钉钉, while
// "/open-apis/bot/v2/hook/" with nothing after it is none.
std::optional<Robot> LoopbackRobot(std::string_view target) {
  const std::string_view path = target.substr(0, target.find('?'));
  if (path == kWeComPath) return Robot::kWeCom;
  if (path == kDingTalkPath) return Robot::kDingTalk;
  if (path.starts_with(kFeishuPathPrefix) && path.size() > kFeishuPathPrefix.size()) {
    return Robot::kFeishu;
  }
  return std::nullopt;
}

}  // namespace

std::string_view RobotName(Robot robot) {
  switch (robot) {
    case Robot::kWeCom:
      return "企业微信";
    case Robot::kDingTalk:
      return "钉钉";
    case Robot::kFeishu:
      return "飞书";
  }
  return {};
}

std::variant<RobotAddress, AddressRefusal> ReadRobotAddress(std::string_view url) {
  if (!PrintableAscii(url)) return Refused("it holds spaces, control or non-ASCII characters");
  RobotAddress address;
  // With no "://", find gives npos and the whole URL is lowered here, so the npos check on the
  // next line is what refuses it.
  const std::string scheme = Lowered(url.substr(0, url.find("://")));
  if (url.find("://") == std::string_view::npos || (scheme != "https" && scheme != "http")) {
    return Refused("it must begin with https://");
  }
  address.secure = scheme == "https";
  // Drops the scheme and "://"; a fragment is cut next, so it never reaches the target.
  url.remove_prefix(scheme.size() + 3);
  url = url.substr(0, url.find('#'));
  // The authority ends at the first '/' or '?'. When both finds give npos, the whole remainder is
  // the authority and rest is empty.
  const std::size_t authority_end = std::min(url.find('/'), url.find('?'));
  const std::string_view authority = url.substr(0, authority_end);
  const std::string_view rest =
      authority_end == std::string_view::npos ? std::string_view() : url.substr(authority_end);
  if (authority.find('@') != std::string_view::npos) return Refused("it names a user");
  // The port's colon comes after an IPv6 address's closing bracket.
  const std::size_t bracket = authority.starts_with('[') ? authority.find(']') : 0;
  if (bracket == std::string_view::npos) return Refused("its host is cut short");
  const std::size_t colon = authority.find(':', bracket);
  address.host = Lowered(authority.substr(0, colon));
  if (address.host.empty()) return Refused("it names no host");
  address.port = address.secure ? 443 : 80;
  if (colon != std::string_view::npos) {
    const std::optional<std::int64_t> port = PortNumber(authority.substr(colon + 1));
    if (!port) return Refused("its port is no number from 1 to 65535");
    address.port = *port;
  }
  // An empty target becomes "/", and a bare query such as "?k=v" becomes "/?k=v".
  address.target = rest.empty()            ? "/"
                   : rest.starts_with('?') ? "/" + std::string(rest)
                                           : std::string(rest);

  const auto known = std::find_if(kRobotHosts.begin(), kRobotHosts.end(),
                                  [&](const KnownHost& each) { return each.host == address.host; });
  if (known != kRobotHosts.end()) {
    if (!address.secure) return Refused("a robot takes https:// only");
    address.robot = known->robot;
    return address;
  }
  const bool loopback =
      std::find(kLoopbackHosts.begin(), kLoopbackHosts.end(), address.host) != kLoopbackHosts.end();
  if (!loopback) {
    return Refused(
        "its host must be qyapi.weixin.qq.com (企业微信), oapi.dingtalk.com (钉钉), "
        "open.feishu.cn or open.larksuite.com (飞书)");
  }
  const std::optional<Robot> robot = LoopbackRobot(address.target);
  if (!robot) {
    return Refused(
        "on loopback its path must be /cgi-bin/webhook/send, /robot/send or "
        "/open-apis/bot/v2/hook/…");
  }
  address.robot = *robot;
  return address;
}

}  // namespace vq::notify
