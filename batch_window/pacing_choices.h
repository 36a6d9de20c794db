// What the window's pacing boxes start at and how far they go. They start at the command line's
// defaults, so a run paces the same from either front end unless the user changes it.
#pragma once

#include <chrono>

#include "list_engine/pacing.h"

namespace vq::batch {

inline constexpr list::Pacing kDefaultPacing{};
inline constexpr double kDefaultPauseSeconds =
    std::chrono::duration<double>(kDefaultPacing.pause).count();
inline constexpr double kDefaultRateWaitSeconds =
    std::chrono::duration<double>(kDefaultPacing.rate_wait).count();
inline constexpr int kDefaultRetries = kDefaultPacing.retries;
inline constexpr double kLongestWaitSeconds = 3600;
inline constexpr int kMostRetries = 10;

// A run's pacing from what the boxes hold; the rest as the command line's.
[[nodiscard]] inline list::Pacing PacingOf(double pause_seconds, double rate_wait_seconds,
                                           int retries) {
  list::Pacing pacing = kDefaultPacing;
  pacing.pause = list::SecondsDuration(pause_seconds);
  pacing.rate_wait = list::SecondsDuration(rate_wait_seconds);
  pacing.retries = retries;
  return pacing;
}

}  // namespace vq::batch
