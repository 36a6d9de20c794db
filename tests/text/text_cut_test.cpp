/*
 * Checks the byte-based cutting, joining and conversion helpers of text_ops against tables of
 * inputs and expected results. Each case's call runs while the table is built, and one loop then
 * compares every result under a trace that names the case. Positions count from 1 and counts are
 * in bytes. Out-of-range and extreme 64-bit arguments are clamped rather than rejected. Only
 * TextLeftWhole respects two-byte characters, where any byte of 0x80 or above takes the following
 * byte with it. Two further tests check that lengths count bytes and that the Bytes helpers keep
 * zero bytes.
 */
#include <cstdint>
#include <string>

#include <gtest/gtest.h>

#include "text/text_ops.h"

namespace vq {
namespace {

// One table row. result already holds what the call under test returned, and expected becomes Text
// only at the comparison, so a null-free C string is enough for it.
struct CutCase {
  const char* name;
  Text result;
  const char* expected;
};

// Worked example: TextMid("abcdef", 3, 2) starts at byte 3, 'c', and takes two bytes, giving "cd".
// TextMid with start 0 gives empty text, while TextRemoveRange with start 0 or INT64_MIN acts as
// start 1. The INT64_MAX cases check that adding a count to a start does not wrap into a small or
// negative end. TextMid and TextLeft cut through a two-byte character as readily as through ASCII.
TEST(TextCutting, ClampsPositionsAndCountsByBytes) {
  const CutCase cases[] = {
      {"Mid abcdef 3 2", TextMid("abcdef", 3, 2), "cd"},
      {"Mid abc 0 2", TextMid("abc", 0, 2), ""},  // a start below 1 is not moved up
      {"Mid abc -1 5", TextMid("abc", -1, 5), ""},
      {"Mid abc 3 10", TextMid("abc", 3, 10), "c"},
      {"Mid abc 4 1", TextMid("abc", 4, 1), ""},
      {"Mid abc 1 0", TextMid("abc", 1, 0), ""},
      {"Mid abc 2 max", TextMid("abc", 2, INT64_MAX), "bc"},
      {"Mid abc max max", TextMid("abc", INT64_MAX, INT64_MAX), ""},
      {"Mid cuts a character", TextMid("\xB0\xA1\xB0\xA2", 2, 2), "\xA1\xB0"},
      {"Left abc 5", TextLeft("abc", 5), "abc"},
      {"Left abc 0", TextLeft("abc", 0), ""},
      {"Left abc min", TextLeft("abc", INT64_MIN), ""},
      {"Left abc 2", TextLeft("abc", 2), "ab"},
      // Whole characters only: a two-byte character that the count would split is left out.
      {"LeftWhole a..b 4",
       TextLeftWhole("a\xB0\xA1"
                     "b",
                     4),
       "a\xB0\xA1"
       "b"},
      {"LeftWhole a..b 3",
       TextLeftWhole("a\xB0\xA1"
                     "b",
                     3),
       "a\xB0\xA1"},
      {"LeftWhole a..b 2",
       TextLeftWhole("a\xB0\xA1"
                     "b",
                     2),
       "a"},
      {"LeftWhole a..b 0",
       TextLeftWhole("a\xB0\xA1"
                     "b",
                     0),
       ""},
      {"LeftWhole a..b min",
       TextLeftWhole("a\xB0\xA1"
                     "b",
                     INT64_MIN),
       ""},
      {"LeftWhole a..b max",
       TextLeftWhole("a\xB0\xA1"
                     "b",
                     INT64_MAX),
       "a\xB0\xA1"
       "b"},
      {"LeftWhole any second byte",
       TextLeftWhole("\xB0"
                     "ab",
                     2),
       "\xB0"
       "a"},
      {"LeftWhole top-bit byte at the end", TextLeftWhole("ab\xB0", 3), "ab\xB0"},
      // The edge of the two-byte rule: 7F is a character by itself, 80 takes the next byte.
      {"LeftWhole 7F",
       TextLeftWhole("\x7F"
                     "a",
                     1),
       "\x7F"},
      {"LeftWhole 80",
       TextLeftWhole("\x80"
                     "a",
                     1),
       ""},
      {"Right abc 2", TextRight("abc", 2), "bc"},
      {"Right abc -1", TextRight("abc", -1), ""},
      {"Right abc max", TextRight("abc", INT64_MAX), "abc"},
      {"Remove http://a/b 1 7", TextRemoveRange("http://a/b", 1, 7), "a/b"},
      {"Remove http:/ 1 7", TextRemoveRange("http:/", 1, 7), ""},
      {"Remove abc 1 0", TextRemoveRange("abc", 1, 0), "abc"},
      {"Remove abc 2 -3", TextRemoveRange("abc", 2, -3), "abc"},
      {"Remove abcde 2 2", TextRemoveRange("abcde", 2, 2), "ade"},
      {"Remove abc 0 1", TextRemoveRange("abc", 0, 1), "bc"},  // start below 1 acts as 1
      {"Remove abc min 1", TextRemoveRange("abc", INT64_MIN, 1), "bc"},
      {"Remove abc 9 1", TextRemoveRange("abc", 9, 1), "abc"},
      {"Remove abc 3 max", TextRemoveRange("abc", 3, INT64_MAX), "ab"},
      {"Spaces 0", TextSpaces(0), ""},
      {"Spaces -4", TextSpaces(-4), ""},
      {"Spaces 3", TextSpaces(3), "   "},
      {"Join empty pieces", TextJoin({"", Text(), ""}), ""},
      {"Join", TextJoin({"ab", "", "\xB0\xA1", "c"}),
       "ab\xB0\xA1"
       "c"},
      {"FromInt -15", TextFromInt(-15), "-15"},
      {"FromInt 0", TextFromInt(0), "0"},
      {"FromInt max", TextFromInt(INT32_MAX), "2147483647"},
      {"FromInt min", TextFromInt(INT32_MIN), "-2147483648"},
      {"FromBytes stops at zero", TextFromBytes(Bytes(std::string("AB\0C", 4))), "AB"},
      {"FromBytes leading zero", TextFromBytes(Bytes(std::string("\0A", 2))), ""},
      {"FromBytes empty", TextFromBytes(Bytes()), ""},
      {"FromBytes no zero", TextFromBytes(Bytes("\xB0\xA1z")), "\xB0\xA1z"},
  };
  // All cases share one EXPECT_EQ, so the scoped trace is what tells a failing case from the
  // others.
  for (const CutCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(c.result, Text(c.expected));
  }
}

// A text holding one two-byte character and 'z' has length 3, and three zero bytes count as three,
// so both lengths are byte counts.
TEST(TextCutting, LengthsCountBytes) {
  EXPECT_EQ(TextLength(Text()), 0);
  EXPECT_EQ(TextLength("\xB0\xA1z"), 3);
  EXPECT_EQ(BytesLength(Bytes()), 0);
  EXPECT_EQ(BytesLength(Bytes(std::string("\0\0\0", 3))), 3);
}

// Unlike TextFromBytes, which stops at the first zero, the Bytes helpers keep zero bytes.
// BytesLeft clamps a count above the length to the whole value and a count of zero or below to
// empty Bytes. BytesJoin appends its pieces as they are, so b, an empty value and a lone zero give
// four bytes.
TEST(BytesOperations, KeepZeroBytesAndClampCounts) {
  // The explicit length 3 keeps the middle zero byte, since std::string built from the literal
  // alone would end at it.
  const Bytes b(std::string("a\0b", 3));
  EXPECT_EQ(BytesLeft(b, 2), Bytes(std::string("a\0", 2)));
  EXPECT_EQ(BytesLeft(b, 9), b);
  EXPECT_EQ(BytesLeft(b, 0), Bytes());
  EXPECT_EQ(BytesLeft(b, -1), Bytes());
  EXPECT_EQ(BytesZeroed(0), Bytes());
  EXPECT_EQ(BytesZeroed(-7), Bytes());
  EXPECT_EQ(BytesZeroed(4), Bytes(std::string(4, '\0')));
  EXPECT_EQ(BytesJoin({Bytes(), Bytes()}), Bytes());
  EXPECT_EQ(BytesJoin({b, Bytes(), Bytes(std::string("\0", 1))}), Bytes(std::string("a\0b\0", 4)));
}

}  // namespace
}  // namespace vq
