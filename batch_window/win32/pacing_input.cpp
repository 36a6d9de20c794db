#include "batch_window/win32/pacing_input.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <optional>

namespace vq::batch {
namespace {

std::string_view Trimmed(std::string_view text) {
  const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\n'; };
  while (!text.empty() && blank(text.front())) text.remove_prefix(1);
  while (!text.empty() && blank(text.back())) text.remove_suffix(1);
  return text;
}

// A plain decimal number: an optional sign, digits, at most one point; nothing else.
std::optional<double> DecimalNumber(std::string_view typed) {
  std::string_view text = Trimmed(typed);
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || text.size() > 32) return std::nullopt;
  bool digit = false;
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c >= '0' && c <= '9') {
      digit = true;
    } else if (c != '.' && !(c == '-' && i == 0)) {
      return std::nullopt;
    }
  }
  if (!digit || std::count(text.begin(), text.end(), '.') > 1) return std::nullopt;
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
    return std::nullopt;
  }
  return value;
}

}  // namespace

double ReadSeconds(std::string_view typed, double fallback) {
  const std::optional<double> number = DecimalNumber(typed);
  if (!number) return fallback;
  return std::round(std::clamp(*number, 0.0, kLongestWaitSeconds) * 10) / 10;
}

int ReadRetries(std::string_view typed) {
  const std::optional<double> number = DecimalNumber(typed);
  if (!number) return kDefaultRetries;
  return static_cast<int>(std::clamp(*number, 0.0, static_cast<double>(kMostRetries)));
}

std::string SecondsText(double seconds) {
  const long long tenths = std::llround(std::clamp(seconds, 0.0, kLongestWaitSeconds) * 10);
  std::string text = std::to_string(tenths / 10);
  if (tenths % 10 != 0) {
    text += '.';
    text += static_cast<char>('0' + tenths % 10);
  }
  return text;
}

}  // namespace vq::batch
