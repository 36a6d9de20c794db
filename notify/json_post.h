// One JSON POST to a robot over the platform's HTTP client, bounded in time and in what it keeps
// of the answer. Blocking, so call it off a window's thread; any other thread.
#pragma once

#include <chrono>
#include <string>

#include "notify/robot_address.h"
#include "web/http_exchange.h"

namespace vq::notify {

struct PostReply {
  // Why no whole response came: kNone when one did. A post cut off by `limit` is kTimedOut.
  ExchangeFailure failure = ExchangeFailure::kOther;
  int status = 0;    // the response's HTTP status; 0 when it has none
  std::string body;  // the response body, at most the exchange's page bound
};

// Posts `json` (UTF-8) to `target` (a path with its query) on the address's server. The whole
// exchange, connecting included, ends after `limit` whatever the server does.
[[nodiscard]] PostReply PostJson(const RobotAddress& address, const std::string& target,
                                 const std::string& json, std::chrono::milliseconds limit);

}  // namespace vq::notify
