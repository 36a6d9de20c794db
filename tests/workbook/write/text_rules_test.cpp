// The writer's rules for text: XML escaping and cleaning, column names, widths, sheet names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "workbook/write/cell_reference.h"
#include "workbook/write/column_widths.h"
#include "workbook/write/sheet_names.h"
#include "workbook/write/xml_text.h"

namespace vq::workbook::writing {
namespace {

struct TextCase {
  std::string in;
  std::string out;
};

// Quotes and apostrophes are escaped along with the markup characters, and CR becomes &#13; while
// LF and tab stay. Input is plain text, so an existing &amp; is escaped again.
TEST(XmlText, EscapesMarkupAndCarriageReturn) {
  const std::vector<TextCase> cases{
      {"plain 京A", "plain 京A"},
      {"a & b", "a &amp; b"},
      {"<tag>", "&lt;tag&gt;"},
      {"\"q\" 'a'", "&quot;q&quot; &#39;a&#39;"},
      {"line\r\nnext\ttab", "line&#13;\nnext\ttab"},
      {"&amp;", "&amp;amp;"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(EscapeXml(c.in), c.out) << c.in;
  }
}

// Controls other than tab, LF and CR are dropped, as are U+FFFE and U+FFFF. Each byte of a bad
// UTF-8 sequence becomes one U+FFFD, so a 3-byte surrogate gives three.
TEST(XmlText, CleanReplacesInvalidUtf8AndDropsWhatXmlForbids) {
  const std::string replacement = "\xEF\xBF\xBD";
  const std::vector<TextCase> cases{
      {"车牌 ok", "车牌 ok"},
      {std::string("a\0b", 3), "ab"},
      {std::string("a\x01\x08\x0B\x0C\x1F") + "b", "ab"},
      {"tab\tlf\ncr\r", "tab\tlf\ncr\r"},
      {"\xEF\xBF\xBE\xEF\xBF\xBFx", "x"},                         // U+FFFE, U+FFFF
      {std::string("a\xFF") + "b", "a" + replacement + "b"},      // never a lead byte
      {"\xC0\xAF", replacement + replacement},                    // overlong '/'
      {"\xED\xA0\x80", replacement + replacement + replacement},  // a surrogate
      {"\xE4\xB8", replacement + replacement},                    // cut short
      {"\xF4\x90\x80\x80", replacement + replacement + replacement + replacement},  // > U+10FFFF
      {"\xF0\x9F\x98\x80", "\xF0\x9F\x98\x80"},                                     // U+1F600 stays
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(CleanText(c.in, kCellTextLimit), c.out) << c.in;
  }
}

// The limit counts UTF-16 units and never splits a character. With limit 2, "a" takes one unit, so
// the two-unit emoji does not fit and is dropped whole.
TEST(XmlText, CleanCutsAtCharacterBoundaryCountingUtf16Units) {
  const std::string emoji = "\xF0\x9F\x98\x80";  // two UTF-16 units
  EXPECT_EQ(CleanText("车牌号码", 3), "车牌号");
  EXPECT_EQ(CleanText("a" + emoji, 2), "a");
  EXPECT_EQ(CleanText("a" + emoji, 3), "a" + emoji);
  EXPECT_EQ(Utf16Length("a" + emoji + "车"), 4U);

  const std::string longest(kCellTextLimit, 'x');
  EXPECT_EQ(CleanText(longest + "yz", kCellTextLimit), longest);
  // Each 京 is one UTF-16 unit but three UTF-8 bytes, so the cut keeps kCellTextLimit characters
  // and three times as many bytes.
  std::string wide;
  for (std::size_t i = 0; i < kCellTextLimit + 5; ++i) {
    wide += "京";
  }
  const std::string cut = CleanText(wide, kCellTextLimit);
  EXPECT_EQ(Utf16Length(cut), kCellTextLimit);
  EXPECT_EQ(cut.size(), kCellTextLimit * 3);
}

// Only the full form _x, four hex digits, _ has its underscore written as _x005F_, so that a
// reader does not decode it. _x12G4_ and the short _x004 stay as they are, and XML escaping still
// applies.
TEST(XmlText, CellTextKeepsAnUnderscoreEscapeFormLiteral) {
  const std::vector<TextCase> cases{
      {"_x0041_", "_x005F_x0041_"},
      {"a_x00e9_b_x12G4_", "a_x005F_x00e9_b_x12G4_"},
      {"_x004", "_x004"},
      {"snake_case & x", "snake_case &amp; x"},
  };
  for (const TextCase& c : cases) {
    EXPECT_EQ(EscapeCellText(c.in), c.out) << c.in;
  }
}

// Column names count in bijective base 26, so index 26 is AA, and index 16383 is XFD, the last
// column of a sheet.
TEST(CellReference, ColumnsPastZTakeMoreLetters) {
  const std::vector<std::pair<std::size_t, std::string>> cases{
      {0, "A"},   {25, "Z"},   {26, "AA"},   {51, "AZ"},
      {52, "BA"}, {701, "ZZ"}, {702, "AAA"}, {16383, "XFD"},
  };
  for (const auto& [index, name] : cases) {
    EXPECT_EQ(ColumnName(index), name) << index;
  }
  // The column index is zero-based, while the row number goes in as given, here the last row of a
  // sheet.
  EXPECT_EQ(CellName(27, 1048576), "AB1048576");
}

// Counts per character, not per byte: é is one column, while CJK, full-width, Hangul, kana and
// characters past U+FFFF count two.
TEST(ColumnWidths, CjkAndFullWidthCountTwo) {
  const std::vector<std::pair<std::string, std::size_t>> cases{
      {"", 0},
      {"abc", 3},
      {"车牌", 4},
      {"京A12345", 8},
      {"ＡＢ", 4},  // full-width Latin
      {"한글", 4},  // Hangul
      {"カタ", 4},  // katakana
      {"é", 1},
      {"\xF0\x9F\x98\x80", 2},  // an emoticon
      {"\xF0\xA0\x80\x80", 2},  // CJK extension B
  };
  for (const auto& [text, columns] : cases) {
    EXPECT_EQ(DisplayColumns(text), columns) << text;
  }
}

// The width is held between kNarrowestColumn and kWidestColumn, and SIZE_MAX still gives the
// widest rather than wrapping.
TEST(ColumnWidths, WidthFollowsTheTextWithinBounds) {
  EXPECT_EQ(ColumnWidth(0), kNarrowestColumn);
  EXPECT_EQ(ColumnWidth(2), kNarrowestColumn);
  EXPECT_LT(ColumnWidth(8), ColumnWidth(16));
  EXPECT_GT(ColumnWidth(16), 16.0);
  EXPECT_EQ(ColumnWidth(500), kWidestColumn);
  EXPECT_EQ(ColumnWidth(SIZE_MAX), kWidestColumn);
}

TEST(SheetNames, CleanedToWhatTheSpreadsheetAccepts) {
  const std::string thirty_one(31, 'n');
  const std::vector<std::pair<std::vector<std::string>, std::vector<std::string>>> cases{
      {{"最新", "全部记录"}, {"最新", "全部记录"}},
      {{"a[b]c:d*e?f/g\\h"}, {"abcdefgh"}},
      {{"'quoted'", "it's"}, {"quoted", "it's"}},
      {{"", "[]", "'''"}, {"Sheet1", "Sheet2", "Sheet3"}},
      {{"tab\there\n"}, {"tabhere"}},
      {{thirty_one + "cut"}, {thirty_one}},
      {{std::string(40, 'x'), std::string(40, 'x')},
       {std::string(31, 'x'), std::string(27, 'x') + " (2)"}},
      {{"Data", "data", "DATA"}, {"Data", "data (2)", "DATA (3)"}},
      {{"Été", "éTÉ", "Москва", "МОСКВА"}, {"Été", "éTÉ (2)", "Москва", "МОСКВА (2)"}},
      {{"history", "Sheet1", ""}, {"history (2)", "Sheet1", "Sheet3"}},
      {{"Sheet2", ""}, {"Sheet2", "Sheet2 (2)"}},
      {{"bad\xFF"}, {"bad\xEF\xBF\xBD"}},
  };
  for (const auto& [in, out] : cases) {
    EXPECT_EQ(CleanSheetNames(in), out) << in.front();
  }
}

}  // namespace
}  // namespace vq::workbook::writing
