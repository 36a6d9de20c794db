// One step through UTF-8 text, for the writer's text rules.
#pragma once

#include <cstddef>
#include <string_view>

namespace vq::workbook::writing {

struct CodePointStep {
  char32_t code_point = 0;  // U+FFFD where the bytes are not valid UTF-8
  std::size_t length = 0;   // the bytes taken, at least 1 while text remains
  bool valid = false;
};

// The character at `at` (below text.size()): overlong forms, surrogates and values above
// U+10FFFF are invalid and take one byte.
[[nodiscard]] CodePointStep NextCodePoint(std::string_view text, std::size_t at);

}  // namespace vq::workbook::writing
