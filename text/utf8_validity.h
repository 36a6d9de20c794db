// Whether bytes are UTF-8, one character at a time: what every reader of outside text (lists,
// workbooks, headers) checks the same way. Header only; pure, any thread.
#pragma once

#include <cstddef>
#include <string_view>

namespace vq {

// The length of the valid UTF-8 character at the start of `rest` (not empty): shortest form, no
// surrogate, at most U+10FFFF; 0 when it is not one.
[[nodiscard]] inline std::size_t Utf8CharLength(std::string_view rest) {
  const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(rest[i]); };
  const unsigned char lead = byte(0);
  if (lead < 0x80) return 1;
  std::size_t length = 0;
  // The range the second byte must fall in rules out overlong forms, surrogates and code points
  // above U+10FFFF in one check.
  unsigned char second_low = 0x80;
  unsigned char second_high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) second_low = 0xA0;
    if (lead == 0xED) second_high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) second_low = 0x90;
    if (lead == 0xF4) second_high = 0x8F;
  } else {
    return 0;
  }
  if (rest.size() < length) return 0;
  if (byte(1) < second_low || byte(1) > second_high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if ((byte(i) & 0xC0) != 0x80) return 0;
  }
  return length;
}

// One character of UTF-8 text: its code point and its bytes; where the bytes are not UTF-8, U+FFFD
// taking one byte.
struct Utf8Step {
  char32_t code_point = 0;
  std::size_t length = 0;
  bool valid = false;
};

// The character at `at` in `text` (at below text.size()).
[[nodiscard]] inline Utf8Step NextUtf8Char(std::string_view text, std::size_t at = 0) {
  const std::string_view rest = text.substr(at);
  const std::size_t length = Utf8CharLength(rest);
  if (length == 0) return {U'\uFFFD', 1, false};
  const auto byte = [&](std::size_t i) {
    return static_cast<char32_t>(static_cast<unsigned char>(rest[i]));
  };
  char32_t point = length == 1 ? byte(0) : byte(0) & (0xFFU >> (length + 1));
  for (std::size_t i = 1; i < length; ++i) point = (point << 6U) | (byte(i) & 0x3FU);
  return {point, length, true};
}

// Whether all of `bytes` is valid UTF-8.
[[nodiscard]] inline bool IsUtf8(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t length = Utf8CharLength(bytes);
    if (length == 0) return false;
    bytes.remove_prefix(length);
  }
  return true;
}

}  // namespace vq
