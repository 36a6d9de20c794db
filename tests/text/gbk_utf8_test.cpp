/*
 * Tests Utf8ToGbk and GbkToUtf8 against fixed byte strings. The cases cover a round trip, the
 * single question mark written for what cannot be converted, and the characters where code page
 * 936 tables differ between systems. Each case in the tables runs under SCOPED_TRACE, so a failure
 * names its case.
 */
#include "text/gbk_utf8.h"

#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "tests/support/utf8.h"

namespace vq {
namespace {

using test::Utf8;

TEST(GbkUtf8, ConvertsBothWays) {
  // ASCII letters, digits and spaces must pass through unchanged between the converted Chinese
  // characters.
  const Text gbk = Utf8ToGbk(Utf8(u8"京A12345 共有 3 条违章"));
  EXPECT_EQ(gbk.View(),
            "\xBE\xA9"
            "A12345 \xB9\xB2\xD3\xD0 3 \xCC\xF5\xCE\xA5\xD5\xC2");
  EXPECT_EQ(GbkToUtf8(gbk), Utf8(u8"京A12345 共有 3 条违章"));
  // Empty input gives empty output in both directions.
  EXPECT_EQ(GbkToUtf8(Text()), "");
  EXPECT_EQ(Utf8ToGbk(""), Text());
}

// The expected GBK bytes are a C string, so Text(c.gbk) stops at its first zero byte.
struct Unconvertible {
  const char* name;
  std::string_view utf8;
  const char* gbk;
};

// Each fault becomes exactly one question mark and conversion goes on after it, except a zero
// byte, which ends the text, so "ab\0cd" gives "ab".
TEST(GbkUtf8, WritesAQuestionMarkForWhatCannotBeConverted) {
  const Unconvertible cases[] = {
      {"a character code page 936 lacks", Utf8(u8"a\U0001F600b"), "a?b"},
      {"a stray continuation byte",
       "a\x80"
       "b",
       "a?b"},
      {"a cut sequence at the end", "ab\xE4\xB8", "ab?"},
      {"an invalid lead byte",
       "\xFF"
       "z",
       "?z"},
      {"a zero byte ends the text", std::string_view("ab\0cd", 5), "ab"},
      {"the first tag character", Utf8(u8"A\U000E0000B"), "A?B"},
      {"a tag letter", Utf8(u8"A\U000E0041B"), "A?B"},
      {"the last tag character, then Chinese", Utf8(u8"A\U000E007F\u4EAC"), "A?\xBE\xA9"},
      {"two tag characters in a row", Utf8(u8"\U000E0041\U000E0042"), "??"},
      {"a tag character after a cut sequence", Utf8(u8"\xE4\xB8\U000E0041"), "??"},
  };
  for (const Unconvertible& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(Utf8ToGbk(c.utf8), Text(c.gbk));
  }
  // A lead byte at the end, and a two-byte sequence code page 936 leaves undefined.
  EXPECT_EQ(GbkToUtf8("ab\xB0"), "ab?");
  EXPECT_EQ(GbkToUtf8("a\xD7\xFA"
                      "b"),
            "a?b");
  // The space after the unconverted byte is kept, so a failed pair does not swallow the byte that
  // follows it.
  EXPECT_EQ(GbkToUtf8("a\x81 b"), "a? b");
}

// Where code page 936 tables differ between systems (the euro sign, the user-defined areas that
// Windows maps to the private use area, what glibc leaves undefined), both conversions agree.
TEST(GbkUtf8, AgreesOnTheEdgesOfTheCodePage) {
  // Each case must convert to the same bytes both ways, so the two directions agree where system
  // tables differ.
  const struct {
    const char* name;
    std::string_view gbk;
    std::string_view utf8;
  } both_ways[] = {
      {"the euro sign", "\x80", Utf8(u8"\u20AC")},
      {"a middle dot", "\xA1\xA4", Utf8(u8"\u00B7")},
      {"a full-width hyphen", "\xA3\xAD", Utf8(u8"\uFF0D")},
      {"a vertical form", "\xA6\xE0", Utf8(u8"\uFE35")},
      {"a compatibility character", "\xFE\x4F", Utf8(u8"\uFA29")},
  };
  for (const auto& c : both_ways) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(GbkToUtf8(Text(c.gbk)), c.utf8);
    EXPECT_EQ(Utf8ToGbk(c.utf8), Text(c.gbk));
  }
  // Each of these inputs, pairs included, must decode to a single "?", not one per byte.
  const std::string_view undefined_gbk[] = {"\xAA\xA1", "\xA1\x40", "\xA2\xAB", "\xA6\xD9",
                                            "\xA8\xBF", "\xFE\x50", "\xFE\xFE", "\xFF"};
  for (const std::string_view gbk : undefined_gbk) {
    // PrintToString shows the failing input with its bytes escaped.
    EXPECT_EQ(GbkToUtf8(Text(gbk)), "?") << testing::PrintToString(gbk);
  }
  // Characters GBK lacks and malformed sequences alike must give a single "?"; the surrogate, the
  // overlong and the out-of-range sequences each count as one unit, not one per byte.
  const std::string_view unheld_utf8[] = {Utf8(u8"\uE000"),
                                          Utf8(u8"\u2E81"),
                                          Utf8(u8"\uFFFD"),
                                          Utf8(u8"\u2022"),
                                          Utf8(u8"\u00A5"),
                                          "\xED\xA0\x80" /* a surrogate */,
                                          "\xE0\x80\x80" /* overlong */,
                                          "\xF4\x90\x80\x80" /* beyond U+10FFFF */};
  for (const std::string_view utf8 : unheld_utf8) {
    EXPECT_EQ(Utf8ToGbk(utf8), Text("?")) << testing::PrintToString(utf8);
  }
}

}  // namespace
}  // namespace vq
