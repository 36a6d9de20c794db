/*
 * Matches HTTP header lines by name, lowering only ASCII A to Z, so every other byte compares
 * exactly; the name test is the case-blind prefix test plus a colon position check.
 */
#include "web/header_line.h"

namespace vq {
namespace {
constexpr char AsciiLower(char c) {
  return c >= 'A' && c <= 'Z' ? static_cast<char>(c + ('a' - 'A')) : c;
}
}  // namespace

bool AsciiStartsWithIgnoringCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (std::size_t i = 0; i < prefix.size(); ++i) {
    if (AsciiLower(text[i]) != AsciiLower(prefix[i])) return false;
  }
  return true;
}

bool HeaderLineNamed(std::string_view line, std::string_view name) {
  // The first colon must sit right after the name: for "Host", "host: a" has it at 4 and matches,
  // while "Hostx: a" has it at 5 and fails.
  const std::size_t colon = line.find(':');
  return colon != std::string_view::npos && colon == name.size() &&
         AsciiStartsWithIgnoringCase(line, name);
}

}  // namespace vq
