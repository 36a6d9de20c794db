/*
 * Decodes one UTF-8 character: the lead byte gives the length and the top bits of the value, each
 * continuation byte adds six more bits, and the result is checked against the shortest form, the
 * surrogates and U+10FFFF.
 */
#include "workbook/write/utf8_walk.h"

namespace vq::workbook::writing {

CodePointStep NextCodePoint(std::string_view text, std::size_t at) {
  const auto lead = static_cast<unsigned char>(text[at]);
  const CodePointStep invalid{U'\uFFFD', 1, false};
  if (lead < 0x80U) {
    return {lead, 1, true};
  }
  std::size_t length = 0;
  char32_t value = 0;
  char32_t smallest = 0;
  if ((lead & 0xE0U) == 0xC0U) {
    length = 2;
    value = lead & 0x1FU;
    smallest = 0x80;
  } else if ((lead & 0xF0U) == 0xE0U) {
    length = 3;
    value = lead & 0x0FU;
    smallest = 0x800;
  } else if ((lead & 0xF8U) == 0xF0U) {
    length = 4;
    value = lead & 0x07U;
    smallest = 0x10000;
  } else {
    return invalid;
  }
  // Needs `at` below text.size(), so the subtraction cannot wrap; a sequence cut off by the end of
  // the text is invalid.
  if (text.size() - at < length) {
    return invalid;
  }
  for (std::size_t i = 1; i < length; ++i) {
    const auto next = static_cast<unsigned char>(text[at + i]);
    if ((next & 0xC0U) != 0x80U) {
      return invalid;
    }
    value = (value << 6U) | (next & 0x3FU);
  }
  // For C3 A9 the value is (0x03 << 6) | 0x29 = 0xE9, above 0x80, so it is valid; C0 80 gives 0,
  // an overlong form.
  if (value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) {
    return invalid;
  }
  return {value, length, true};
}

}  // namespace vq::workbook::writing
