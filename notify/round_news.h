// Sends a round's news to the office's robot: one message when the round has news, signed as
// the robot requires, retried once when the robot refuses it or cannot be reached. Never throws;
// bounded in time. Blocking, so call it off a window's thread; any other thread.
#pragma once

#include <chrono>
#include <string>

#include "list_engine/round_summary.h"
#include "notify/robot_address.h"

namespace vq::notify {

struct NewsOutcome {
  enum class Kind {
    kNoNews,  // nothing rose and nothing failed: nothing was sent
    kSent,
    kFailed,
  };
  Kind kind = Kind::kNoNews;
  int attempts = 0;
  // For a log: why the last attempt failed (the robot's status or its error code and words);
  // it never holds the secret nor the address's token.
  std::string reason;
};

struct NewsTiming {
  std::chrono::milliseconds attempt_limit{10000};  // each attempt, connecting included
  std::chrono::milliseconds retry_wait{1000};      // before the one retry
};

// Where the robot's signing secret comes from: never an argument, which others may see.
inline constexpr const char* kWebhookSecretVariable = "VIOLATION_QUERY_WEBHOOK_SECRET";
// That variable's value; empty when it is not set.
[[nodiscard]] std::string SecretFromEnvironment();

// `secret`: the robot's signing secret; empty when it has none (企业微信 never has one).
// `round`: the round's start (ISO 8601).
[[nodiscard]] NewsOutcome SendRoundNews(const RobotAddress& address, const std::string& secret,
                                        const list::RoundSummary& summary, const std::string& round,
                                        const NewsTiming& timing = {});

}  // namespace vq::notify
