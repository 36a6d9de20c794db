#include "list_engine/printable.h"

#include <array>
#include <cstdint>

#include "list_engine/input/utf8_check.h"

namespace vq::list {
namespace {

constexpr std::array<char, 16> kHexDigits = {'0', '1', '2', '3', '4', '5', '6', '7',
                                             '8', '9', 'a', 'b', 'c', 'd', 'e', 'f'};

void AppendByteEscape(std::string& out, unsigned char byte) {
  out += "\\x";
  out += kHexDigits[byte >> 4U];
  out += kHexDigits[byte & 0xFU];
}

void AppendCodePointEscape(std::string& out, std::uint32_t code_point) {
  out += "\\u";
  for (int shift = 12; shift >= 0; shift -= 4) out += kHexDigits[(code_point >> shift) & 0xFU];
}

// The code point of a valid UTF-8 character of two or three bytes (the only lengths checked here).
std::uint32_t CodePoint(std::string_view character) {
  const auto byte = [&](std::size_t i) {
    return static_cast<std::uint32_t>(static_cast<unsigned char>(character[i]));
  };
  // Two bytes carry 5 and 6 bits: C2 85 gives (0x02 << 6) | 0x05 = 0x85, a C1 control.
  if (character.size() == 2) return ((byte(0) & 0x1FU) << 6U) | (byte(1) & 0x3FU);
  return ((byte(0) & 0x0FU) << 12U) | ((byte(1) & 0x3FU) << 6U) | (byte(2) & 0x3FU);
}

// C1 controls, and the characters that reorder what follows them on screen: the Arabic letter
// mark, the left-to-right and right-to-left marks, embeddings, overrides and isolates.
bool IsActedOn(std::uint32_t code_point) {
  return (code_point >= 0x80 && code_point <= 0x9F) || code_point == 0x061C ||
         code_point == 0x200E || code_point == 0x200F ||
         (code_point >= 0x202A && code_point <= 0x202E) ||
         (code_point >= 0x2066 && code_point <= 0x2069);
}

std::string Escaped(std::string_view utf8, bool keep_line_feed) {
  std::string out;
  out.reserve(utf8.size());
  while (!utf8.empty()) {
    const std::size_t length = Utf8CharLength(utf8);
    if (length == 0) {
      AppendByteEscape(out, static_cast<unsigned char>(utf8.front()));
      utf8.remove_prefix(1);
      continue;
    }
    const std::string_view character = utf8.substr(0, length);
    utf8.remove_prefix(length);
    if (length == 1) {
      const auto byte = static_cast<unsigned char>(character.front());
      const bool kept = byte == '\t' || (byte == '\n' && keep_line_feed);
      // A carriage return is always escaped, and a line feed is escaped only for in-line use.
      if ((byte < 0x20 && !kept) || byte == 0x7F) {
        AppendByteEscape(out, byte);
      } else {
        out += character;
      }
      continue;
    }
    // Four-byte characters lie above U+FFFF, beyond every escaped code point, so they are copied
    // without decoding.
    if (length <= 3 && IsActedOn(CodePoint(character))) {
      AppendCodePointEscape(out, CodePoint(character));
    } else {
      out += character;
    }
  }
  return out;
}

}  // namespace

std::string Printable(std::string_view utf8) {
  return Escaped(utf8, true);
}

std::string PrintableInLine(std::string_view utf8) {
  return Escaped(utf8, false);
}

}  // namespace vq::list
