/*
 * Walks UTF-8 text one sequence at a time. It copies each sequence as it is, or escapes it when
 * the bytes decode to nothing or to a code point that TerminalActsOn names. It stops at the byte
 * limit and marks a cut with an ellipsis.
 */
#include "list_engine/escape_controls.h"

#include <cstdio>

namespace vq::list {
namespace {

std::string Hex(const char* form, unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, form, value);
  return text;
}

// The length of the UTF-8 sequence at the start of `rest` and its code point; 0 when none.
std::size_t Utf8Sequence(std::string_view rest, char32_t& code) {
  const auto lead = static_cast<unsigned char>(rest[0]);
  std::size_t length = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
    code = lead & 0x1Fu;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    code = lead & 0x0Fu;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    code = lead & 0x07u;
  } else {
    return 0;
  }
  // A sequence cut off by the end of the text is not decoded, so each of its bytes is then escaped
  // alone.
  if (rest.size() < length) return 0;
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(rest[i]);
    if ((next & 0xC0u) != 0x80u) return 0;
    code = (code << 6) | (next & 0x3Fu);
  }
  // Overlong forms, surrogates and code points past Unicode are not UTF-8.
  const bool overlong = (length == 3 && code < 0x800) || (length == 4 && code < 0x10000);
  // Two-byte overlong forms never get here, because leads C0 and C1 are refused above; E0 80 80
  // decodes to 0 and is refused.
  if (overlong || (code >= 0xD800 && code <= 0xDFFF) || code > 0x10FFFF) return 0;
  return length;
}

bool TerminalActsOn(char32_t code) {
  return code < 0x20 || code == 0x7F || (code >= 0x80 && code <= 0x9F) ||
         (code >= 0x202A && code <= 0x202E) || (code >= 0x2066 && code <= 0x2069) ||
         code == 0x200E || code == 0x200F || code == 0x061C;
}

}  // namespace

std::string EscapeControls(std::string_view utf8, std::size_t limit) {
  std::string shown;
  std::size_t at = 0;
  // The limit counts input bytes. A sequence begun before it is shown whole, so the walk may end
  // up to three bytes past it.
  while (at < utf8.size() && at < limit) {
    char32_t code = static_cast<unsigned char>(utf8[at]);
    std::size_t length = code < 0x80 ? 1 : Utf8Sequence(utf8.substr(at), code);
    if (length == 0) {
      shown += Hex("\\x%02X", static_cast<unsigned char>(utf8[at]));
      length = 1;
    } else if (TerminalActsOn(code)) {
      shown += code < 0x100 ? Hex("\\x%02X", static_cast<unsigned>(code))
                            : Hex("\\u{%04X}", static_cast<unsigned>(code));
    } else {
      shown.append(utf8.substr(at, length));
    }
    at += length;
  }
  if (at < utf8.size()) shown += "...";
  return shown;
}

}  // namespace vq::list
