/*
 * Splits text into lines and finds the first line that begins with a key, as the unit readers
 * need.
 */
#include "schedule/unit_lines.h"

namespace vq::schedule {

std::vector<std::string_view> Lines(std::string_view text) {
  std::vector<std::string_view> lines;
  // A final line end yields no empty last line: "a\nb\n" gives "a" and "b", and empty text gives
  // no lines.
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    lines.push_back(line);
    if (end == std::string_view::npos) break;
    text.remove_prefix(end + 1);
  }
  return lines;
}

std::optional<std::string_view> ValueAfter(std::string_view text, std::string_view key) {
  for (const std::string_view line : Lines(text)) {
    if (line.starts_with(key)) return line.substr(key.size());
  }
  return std::nullopt;
}

}  // namespace vq::schedule
