// Outside text made safe for a terminal: what one would act on shows escaped, the rest unchanged.
#include <string>

#include <gtest/gtest.h>

#include "list_engine/printable.h"

namespace vq::list {
namespace {

struct PrintableCase {
  std::string input;
  std::string shown;
  // The two differ only for a line break: Printable keeps it, while PrintableInLine escapes it as
  // \x0a; a tab stays in both.
  std::string shown_in_line;
};

TEST(Printable, EscapesWhatATerminalActsOnAndKeepsTheRest) {
  const PrintableCase cases[] = {
      {"京A12345", "京A12345", "京A12345"},
      {"", "", ""},
      {"3\x1b]0;PWNED\x07\x1b[2J", "3\\x1b]0;PWNED\\x07\\x1b[2J", "3\\x1b]0;PWNED\\x07\\x1b[2J"},
      {"a\tb", "a\tb", "a\tb"},
      {"one\ntwo", "one\ntwo", "one\\x0atwo"},
      {"cr\rhere", "cr\\x0dhere", "cr\\x0dhere"},
      {std::string("zero\0byte", 9), "zero\\x00byte", "zero\\x00byte"},
      {"del\x7f", "del\\x7f", "del\\x7f"},
      {"c1\xc2\x9b", "c1\\u009b", "c1\\u009b"},
      {"\xc2\xa0nbsp", "\xc2\xa0nbsp", "\xc2\xa0nbsp"},
      {"evil\xe2\x80\xaetxt.exe", "evil\\u202etxt.exe", "evil\\u202etxt.exe"},
      {"\xe2\x81\xa6iso\xe2\x81\xa9", "\\u2066iso\\u2069", "\\u2066iso\\u2069"},
      {"\xe2\x80\x8fmark", "\\u200fmark", "\\u200fmark"},
      {"bad\xff\xfe", "bad\\xff\\xfe", "bad\\xff\\xfe"},
      {"cut\xe4\xba", "cut\\xe4\\xba", "cut\\xe4\\xba"},
      {"C:\\dir\\file", "C:\\dir\\file", "C:\\dir\\file"},
      {"emoji \xf0\x9f\x9a\x97", "emoji \xf0\x9f\x9a\x97", "emoji \xf0\x9f\x9a\x97"},
  };
  for (const PrintableCase& c : cases) {
    EXPECT_EQ(Printable(c.input), c.shown) << c.input;
    EXPECT_EQ(PrintableInLine(c.input), c.shown_in_line) << c.input;
  }
}

TEST(Printable, LeavesNoByteATerminalActsOn) {
  std::string every_byte;
  // Every byte value but zero, in one string, so both the ASCII controls and the invalid sequences
  // formed by the high bytes are covered.
  for (int byte = 1; byte < 256; ++byte) every_byte += static_cast<char>(byte);
  for (const std::string& shown : {Printable(every_byte), PrintableInLine(every_byte)}) {
    for (const char c : shown) {
      const auto byte = static_cast<unsigned char>(c);
      // Only tab and line feed may stay below 0x20, and 0x7F may not stay at all; bytes of 0x80
      // and above pass this check.
      EXPECT_TRUE(byte >= 0x20 || byte == '\t' || byte == '\n') << static_cast<int>(byte);
      EXPECT_NE(byte, 0x7F);
    }
  }
}

}  // namespace
}  // namespace vq::list
