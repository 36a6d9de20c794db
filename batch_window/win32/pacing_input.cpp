/*
 * Turns the pacing boxes' text into numbers and back. A leading sign is taken off here and the
 * rest is read by list::DecimalSeconds, so anything it rejects gives the caller's default. A
 * number is clamped into range before it is rounded or cut. SecondsText goes the other way and
 * shows at most one digit after the point.
 */
#include "batch_window/win32/pacing_input.h"

#include <algorithm>
#include <cmath>
#include <optional>

#include "list_engine/pacing.h"

namespace vq::batch {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A decimal number of seconds with an optional sign ("-3" is read, to be brought into range).
std::optional<double> DecimalNumber(std::string_view typed) {
  std::string_view text = Trimmed(typed);
  // The sign is handled here and not by DecimalSeconds: "-3" reads as -3, which the callers clamp
  // up to 0.
  const bool negative = !text.empty() && text.front() == '-';
  if (!text.empty() && (text.front() == '+' || negative)) text.remove_prefix(1);
  const std::optional<double> number = list::DecimalSeconds(text);
  if (!number) return std::nullopt;
  return negative ? -*number : *number;
}

}  // namespace

double ReadSeconds(std::string_view typed, double fallback) {
  const std::optional<double> number = DecimalNumber(typed);
  if (!number) return fallback;
  // Clamped first, then rounded to a tenth. For example, 2.34 becomes 23.4 tenths, rounds to 23
  // and gives 2.3, while -3 gives 0.
  return std::round(std::clamp(*number, 0.0, kLongestWaitSeconds) * 10) / 10;
}

int ReadRetries(std::string_view typed) {
  const std::optional<double> number = DecimalNumber(typed);
  if (!number) return kDefaultRetries;
  // The cast cuts toward zero once the number is in range, so 2.9 gives 2 retries and -1 gives 0.
  return static_cast<int>(std::clamp(*number, 0.0, static_cast<double>(kMostRetries)));
}

std::string SecondsText(double seconds) {
  // Counting in whole tenths leaves one digit at most after the point. For example, 2.5 is 25
  // tenths and shows "2" then ".5", while 2.04 is 20 tenths and shows just "2".
  const long long tenths = std::llround(std::clamp(seconds, 0.0, kLongestWaitSeconds) * 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  return text;
}

}  // namespace vq::batch
