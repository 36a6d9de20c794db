// What several of the program's tests share: the list a kill cuts short, and a service whose
// counts a test sets between runs.
#pragma once

#include <cstddef>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <utility>

#include "tests/cli/cli_child.h"
#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"

namespace vq::test {

// Five plates; the one at `held` waits at the service until the program is killed.
inline std::string KillList(std::size_t held) {
  std::string list;
  for (std::size_t i = 0; i < 5; ++i) {
    list += U8(u8"京") + (i == held ? "H" : "A") + "1234" + std::to_string(i + 1) + "\n";
  }
  return list;
}

// A service whose count for each plate the test sets between runs; a plate without one gets a
// page the program cannot use.
class CountsByPlate {
 public:
  void Set(const std::string& plate, std::optional<std::string> count) {
    std::lock_guard lock(mutex_);
    counts_[plate] = std::move(count);
  }
  [[nodiscard]] LoopbackServer::Rule Rule() {
    return [this](const std::string& plate) {
      std::lock_guard lock(mutex_);
      const auto it = counts_.find(plate);
      if (it == counts_.end() || !it->second) return Answer{HttpReply(NoAnswerPage())};
      return Answer{HttpReply(FoundPage(*it->second))};
    };
  }

 private:
  std::mutex mutex_;
  std::map<std::string, std::optional<std::string>> counts_;
};

}  // namespace vq::test
