// One step through UTF-8: every reader and the workbook writer walk outside text by it, so a
// wrong length or code point here is a wrong cell, header or column width there.
#include <gtest/gtest.h>

#include <string_view>

#include "text/utf8_validity.h"

namespace vq {
namespace {

struct StepCase {
  std::string_view bytes;
  char32_t code_point;
  std::size_t length;
  bool valid;
};

TEST(NextUtf8Char, GivesEachCharactersCodePointAndTakesOneByteOfWhatIsNotUtf8) {
  const StepCase cases[] = {
      {"A", U'A', 1, true},
      {"\xC2\xA0", U'\u00A0', 2, true},
      {"\xE8\xBD\xA6x", U'\u8F66', 3, true},         // 车, then more text
      {"\xEF\xBC\xA1", U'\uFF21', 3, true},          // full-width A
      {"\xF0\x9F\x9A\x97", U'\U0001F697', 4, true},  // outside the BMP
      {"\xF4\x8F\xBF\xBF", U'\U0010FFFF', 4, true},  // the last code point
      {"\xC0\x80", U'\uFFFD', 1, false},             // overlong
      {"\xE0\x80\xAF", U'\uFFFD', 1, false},         // overlong
      {"\xED\xA0\x80", U'\uFFFD', 1, false},         // a surrogate
      {"\xF4\x90\x80\x80", U'\uFFFD', 1, false},     // above U+10FFFF
      {"\xE8\xBD", U'\uFFFD', 1, false},             // cut short
      {"\x80", U'\uFFFD', 1, false},                 // a continuation byte alone
      {"\xFF", U'\uFFFD', 1, false},
  };
  for (const StepCase& each : cases) {
    const Utf8Step step = NextUtf8Char(each.bytes);
    EXPECT_EQ(step.code_point, each.code_point) << each.bytes;
    EXPECT_EQ(step.length, each.length) << each.bytes;
    EXPECT_EQ(step.valid, each.valid) << each.bytes;
  }
  // From a place inside the text.
  EXPECT_EQ(NextUtf8Char("x\xE8\xBD\xA6", 1).code_point, U'\u8F66');
  EXPECT_FALSE(IsUtf8("ok\xED\xA0\x80"));
  EXPECT_TRUE(IsUtf8("\xE8\xBD\xA6\xE7\x89\x8C"));
}

}  // namespace
}  // namespace vq
