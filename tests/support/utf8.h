// Texts written readably as u8"" literals in tests: their UTF-8 bytes, and the GBK Text the
// program holds for them (converted by iconv, independently of the compiler's character set).
#pragma once

#include <string_view>

#include "text/gbk_utf8.h"
#include "text/text.h"

namespace vq::test {

// A view of the literal's own bytes: it lives as long as the literal.
inline std::string_view Utf8(std::u8string_view text) {
  return {reinterpret_cast<const char*>(text.data()), text.size()};
}

// Needs vq_gbk.
inline Text Gbk(std::u8string_view text) {
  return Utf8ToGbk(Utf8(text));
}

}  // namespace vq::test
