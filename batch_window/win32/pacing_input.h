// The pacing boxes' text, as the user typed it, to the numbers a run takes: anything that is no
// number gives the default, a number out of range the nearest one in range. Pure; any thread.
#pragma once

#include <string>
#include <string_view>

#include "batch_window/pacing_choices.h"

namespace vq::batch {

// Decimal seconds ("2", "0.5", " 30 "), to a tenth of a second, within 0..kLongestWaitSeconds.
[[nodiscard]] double ReadSeconds(std::string_view typed, double fallback);
// A whole number of retries within 0..kMostRetries; a fraction is cut off.
[[nodiscard]] int ReadRetries(std::string_view typed);

// What a box shows for a number of seconds: "2", "0.5".
[[nodiscard]] std::string SecondsText(double seconds);

}  // namespace vq::batch
