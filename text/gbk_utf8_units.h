// How the GBK <-> UTF-8 conversions (gbk_utf8_iconv.cpp, gbk_utf8_win32.cpp) mark what they cannot
// convert: the bytes of one unit become one "?", the same on every platform.
#pragma once

#include <cstddef>
#include <string_view>

namespace vq::gbk_units {

// The length of the GBK unit at the start of `rest` (not empty): a lead byte takes the next byte
// with it only when that byte can be a second byte; otherwise the next byte (such as ASCII
// punctuation) is kept.
[[nodiscard]] inline std::size_t GbkUnitLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  if (lead < 0x81 || lead > 0xFE || rest.size() < 2) return 1;
  const auto trail = static_cast<unsigned char>(rest[1]);
  return trail >= 0x40 && trail <= 0xFE && trail != 0x7F ? 2 : 1;
}

// The length of the UTF-8 unit at the start of `rest` (not empty): what its lead byte announces,
// cut at the first byte that is not a continuation byte (that byte starts the next unit).
[[nodiscard]] inline std::size_t Utf8UnitLength(std::string_view rest) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  std::size_t length = 1;
  if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
  } else if (lead >= 0xE0) {
    length = lead <= 0xEF ? 3 : 1;
  } else if (lead >= 0xC2) {
    length = 2;
  }
  std::size_t i = 1;
  while (i < length && i < rest.size() && (static_cast<unsigned char>(rest[i]) & 0xC0) == 0x80) ++i;
  return i;
}

}  // namespace vq::gbk_units
