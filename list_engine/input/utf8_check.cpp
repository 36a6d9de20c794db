/*
 * Tests bytes for any byte from 0x80 up, and renders bytes for messages one UTF-8 character at a
 * time, with "?" for bad bytes and controls.
 */
#include "list_engine/input/utf8_check.h"

#include <algorithm>

namespace vq::list {

bool HasNonAscii(std::string_view bytes) {
  return std::any_of(bytes.begin(), bytes.end(),
                     [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

namespace {

bool IsControl(std::string_view character) {
  const auto lead = static_cast<unsigned char>(character[0]);
  // A one-byte character is a control when it is C0 or DEL; a longer one only when it is
  // U+0080..U+009F, encoded as 0xC2 followed by a byte below 0xA0.
  if (character.size() == 1) return lead < 0x20 || lead == 0x7F;
  // U+0080 to U+009F
  return lead == 0xC2 && static_cast<unsigned char>(character[1]) < 0xA0;
}

}  // namespace

std::string Utf8ForMessage(std::string_view bytes, std::size_t max_bytes) {
  std::string out;
  out.reserve(std::min(bytes.size(), max_bytes) + 3);
  while (!bytes.empty()) {
    const std::size_t length = Utf8CharLength(bytes);
    // An invalid byte advances by one, so each bad byte shows as its own "?".
    const std::size_t taken = length == 0 ? 1 : length;
    const std::string_view character = bytes.substr(0, taken);
    const std::string_view shown =
        length == 0 || IsControl(character) ? std::string_view("?") : character;
    // The "..." is added past the limit, so the result can reach max_bytes + 3, the size reserved
    // above.
    if (out.size() + shown.size() > max_bytes) {
      out += "...";
      break;
    }
    out.append(shown);
    bytes.remove_prefix(taken);
  }
  return out;
}

}  // namespace vq::list
