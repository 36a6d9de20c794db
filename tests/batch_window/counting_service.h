// The tests' loopback service as the batch window's tests use it: the answer pages by plate
// (test::ByPlate), except that R... is rate-limited at its first asking only, and U... and D...
// count by their last digit at the first asking, then 2 more (U) or 1 fewer (D) at each asking
// after; every plate's requests counted.
#pragma once

#include <map>
#include <mutex>
#include <string>

#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"

namespace vq::test {

class CountingService {
 public:
  CountingService()
      : server_([this](const std::string& plate) {
          int asked = 0;
          {
            std::lock_guard lock(mutex_);
            asked = ++asked_[plate];
          }
          if (plate.starts_with("U") || plate.starts_with("D")) return Changing(plate, asked);
          if (!plate.starts_with("R")) return ByPlate(plate);
          if (asked == 1) return Answer{HttpReply(RateLimitPage())};
          return ByPlate("A" + plate.substr(1));
        }) {}

  // Requests so far by plate (after the province).
  [[nodiscard]] std::map<std::string, int> Asked() const {
    std::lock_guard lock(mutex_);
    return asked_;
  }
  [[nodiscard]] LoopbackServer& Server() { return server_; }
  // HOST:PORT for --service.
  [[nodiscard]] std::string Host() const { return "127.0.0.1:" + std::to_string(server_.Port()); }

 private:
  static Answer Changing(const std::string& plate, int asked) {
    const int first = plate.back() - '0';
    const int count = plate.starts_with("U") ? first + 2 * (asked - 1) : first - (asked - 1);
    return Answer{HttpReply(FoundPage(std::to_string(count < 0 ? 0 : count)))};
  }

  mutable std::mutex mutex_;
  std::map<std::string, int> asked_;
  LoopbackServer server_;
};

}  // namespace vq::test
