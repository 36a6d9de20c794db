/*
 * Takes a count shown on the page only when, trimmed of spaces and tabs, it is one to nine ASCII
 * digits.
 */
#include "list_engine/input/usable_count.h"

namespace vq::list {

std::optional<std::int64_t> UsableCount(std::string_view shown) {
  const std::size_t first = shown.find_first_not_of(" \t");
  if (first == std::string_view::npos) return std::nullopt;
  shown = shown.substr(first, shown.find_last_not_of(" \t") - first + 1);
  // With at most nine digits the value stays below 10^9, so the loop cannot overflow.
  if (shown.size() > kCountDigitLimit) return std::nullopt;
  std::int64_t count = 0;
  for (const char c : shown) {
    if (c < '0' || c > '9') return std::nullopt;
    count = count * 10 + (c - '0');
  }
  return count;
}

}  // namespace vq::list
