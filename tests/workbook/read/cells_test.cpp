// Cells as a spreadsheet shows them: each kind of value, number format and string item, and the
// rows and columns they fall in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/workbook/read/reading.h"
#include "tests/workbook/read/workbook_maker.h"

namespace vq::test {
namespace {

using workbook::Sheet;
using workbook::SheetRow;

struct CellCase {
  std::string cell;  // a <c> without r, read into column A of its own row
  // The text the reader must give for that cell, compared exactly.
  std::string shown;
};

// General numbers keep at most 15 significant digits, so 0.30000000000000004 shows as 0.3 and
// 3.14159265358979323 as 3.14159265358979. The 18-digit 123456789012345678 switches to an
// exponent. Date serials count 60 as 1900-02-29, a day the calendar lacks, so 61 is 1 March.
// 2958465 is the last date shown, while 2958466 and -1 fall outside that range and stay plain
// numbers.
const std::vector<CellCase> kCellCases = {
    // General numbers.
    {R"(<c><v>12345</v></c>)", "12345"},
    {R"(<c t="n"><v>1.5</v></c>)", "1.5"},
    {R"(<c><v>0.30000000000000004</v></c>)", "0.3"},
    {R"(<c><v>-2</v></c>)", "-2"},
    {R"(<c><v>-0.25</v></c>)", "-0.25"},
    {R"(<c><v>100000000000000</v></c>)", "100000000000000"},
    {R"(<c><v>123456789012345678</v></c>)", "1.23456789012346E+17"},
    {R"(<c><v>1E+20</v></c>)", "1E+20"},
    {R"(<c><v>0.000123</v></c>)", "0.000123"},
    {R"(<c><v>1e-12</v></c>)", "1E-12"},
    {R"(<c><v>3.14159265358979323</v></c>)", "3.14159265358979"},
    {R"(<c><v>2.5E-3</v></c>)", "0.0025"},
    {R"(<c><v>abc</v></c>)", "abc"},
    // Dates by their style: 1 is built-in 14, 7 built-in 22, 2 and 8 custom date codes, 4 the
    // built-in CJK 58; 3, 5, 6, 9 and 10 custom codes that are no dates; 99 no style at all.
    {R"(<c s="1"><v>43539</v></c>)", "2019-03-15"},
    {R"(<c s="1"><v>44378.354166666664</v></c>)", "2021-07-01 08:30"},
    {R"(<c s="7"><v>44378.35417824074</v></c>)", "2021-07-01 08:30:01"},
    {R"(<c s="1"><v>1</v></c>)", "1900-01-01"},
    {R"(<c s="1"><v>59</v></c>)", "1900-02-28"},
    {R"(<c s="1"><v>60</v></c>)", "1900-02-29"},
    {R"(<c s="1"><v>61</v></c>)", "1900-03-01"},
    {R"(<c s="1"><v>2958465</v></c>)", "9999-12-31"},
    {R"(<c s="1"><v>2958466</v></c>)", "2958466"},
    {R"(<c s="1"><v>-1</v></c>)", "-1"},
    {R"(<c s="7"><v>0.75</v></c>)", "18:00"},
    {R"(<c s="2"><v>45000</v></c>)", "2023-03-15"},
    {R"(<c s="4"><v>45000</v></c>)", "2023-03-15"},
    {R"(<c s="8"><v>45000</v></c>)", "2023-03-15"},
    {R"(<c s="3"><v>45000</v></c>)", "45000"},
    {R"(<c s="5"><v>7</v></c>)", "7"},
    {R"(<c s="6"><v>7.5</v></c>)", "7.5"},
    {R"(<c s="9"><v>7</v></c>)", "7"},
    {R"(<c s="10"><v>1234.5</v></c>)", "1234.5"},
    {R"(<c s="99"><v>45000</v></c>)", "45000"},
    // Strings: shared (see kSharedStrings), inline, formula results.
    {R"(<c t="s"><v>0</v></c>)", "共享"},
    {R"(<c t="s"><v>1</v></c>)", "备注：重要"},
    {R"(<c t="s"><v>2</v></c>)", "第一行\r第二行"},
    {R"(<c t="s"><v>3</v></c>)", "_x000D_"},
    {R"(<c t="s"><v>4</v></c>)", "\xF0\x9F\x9A\x97"},
    {R"(<c t="s"><v>5</v></c>)", " 空格 "},
    {R"(<c t="inlineStr"><is><t>行内</t></is></c>)", "行内"},
    {R"(<c t="inlineStr"><is><r><t>京A</t></r><r><t>12345</t></r></is></c>)", "京A12345"},
    {R"(<c t="str"><f>A1&amp;"x"</f><v>abc</v></c>)", "abc"},
    {R"(<c t="str"><v>&lt;&amp;&#x4E2D;&#25991;&gt;&quot;&apos;</v></c>)", "<&中文>\"'"},
    {R"(<c t="str"><v><![CDATA[a<b]]></v></c>)", "a<b"},
    {R"(<c t="str"><!-- note --><v>x<?pi here?>y</v></c>)", "xy"},
    // Booleans, errors, ISO dates.
    {R"(<c t="b"><v>1</v></c>)", "TRUE"},
    {R"(<c t="b"><v>0</v></c>)", "FALSE"},
    {R"(<c t="e"><v>#N/A</v></c>)", "#N/A"},
    {R"(<c t="d"><v>2024-03-01T00:00:00</v></c>)", "2024-03-01"},
    {R"(<c t="d"><v>2024-03-01T08:30:00</v></c>)", "2024-03-01 08:30"},
};

// Items are indexed from 0 in the order listed, and the t="s" cases use those indexes. Item 1
// joins its runs and drops the rPh text. _x000D_ becomes a carriage return, while _x005F_ escapes
// the underscore, so item 3 reads a literal _x000D_. Item 4's two escaped UTF-16 halves join into
// one four-byte UTF-8 character, and xml:space keeps the spaces around item 5.
const std::string kSharedStrings = SharedStringsXml(
    "<si><t>共享</t></si>"
    "<si><r><t>备注：</t></r><r><rPr><b/></rPr><t>重要</t></r>"
    "<rPh sb=\"0\" eb=\"1\"><t>ビ</t></rPh></si>"
    "<si><t>第一行_x000D_第二行</t></si>"
    "<si><t>_x005F_x000D_</t></si>"
    "<si><t>_xD83D__xDE97_</t></si>"
    "<si><t xml:space=\"preserve\"> 空格 </t></si>");

// The position in the list is the style index s and the value is its number format id, so s=2
// takes custom code 164. A date code is told by its letters outside quotes and brackets. Code 164
// keeps y, m and d around quoted literal text and is a date. Code 166 has its d only inside quotes
// and is not a date. Code 168 is still a date after its bracketed prefix.
const std::string kStyles = StylesXml(
    {0, 14, 164, 165, 58, 166, 167, 22, 168, 169, 170},
    R"(<numFmt numFmtId="164" formatCode="yyyy&quot;年&quot;m&quot;月&quot;d&quot;日&quot;"/>)"
    R"(<numFmt numFmtId="165" formatCode="0.00"/>)"
    R"(<numFmt numFmtId="166" formatCode="&quot;d&quot;0"/>)"
    R"(<numFmt numFmtId="167" formatCode="[Red]0.0"/>)"
    R"(<numFmt numFmtId="168" formatCode="[$-804]yyyy/m/d"/>)"
    R"(<numFmt numFmtId="169" formatCode="General"/>)"
    R"x(<numFmt numFmtId="170" formatCode="#,##0.00_);[Red]\(#,##0.00\)"/>)x");

TEST(WorkbookCells, ShowEachKindOfValueAsASpreadsheetDoes) {
  std::string sheet_data;
  for (std::size_t i = 0; i < kCellCases.size(); ++i) {
    // One case per numbered row, so case i is row i+1 in column A. A case the reader dropped or
    // split would shift every later comparison, and the trace names the cell markup of each
    // failure.
    sheet_data += "<row r=\"" + std::to_string(i + 1) + "\">" + kCellCases[i].cell + "</row>";
  }
  const std::vector<Sheet> sheets =
      ReadSheets(MakeWorkbook({{{"Cells", SheetXml(sheet_data)}}, kSharedStrings, kStyles, ""}));
  ASSERT_EQ(sheets.size(), 1u);
  ASSERT_EQ(sheets[0].rows.size(), kCellCases.size());
  for (std::size_t i = 0; i < kCellCases.size(); ++i) {
    SCOPED_TRACE(kCellCases[i].cell);
    EXPECT_EQ(sheets[0].rows[i].number, static_cast<std::int64_t>(i + 1));
    EXPECT_EQ(sheets[0].rows[i].cells, std::vector<std::string>{kCellCases[i].shown});
  }
}

TEST(WorkbookCells, Date1904CountsFromItsOwnDayZero) {
  const std::string sheet_data = R"(<row><c s="1"><v>0</v></c><c s="1"><v>42077</v></c>)"
                                 R"(<c s="1"><v>42077.5</v></c><c><v>42077</v></c></row>)";
  // Both spellings of the flag must switch the workbook to the 1904 system.
  for (const char* flag : {"1", "true"}) {
    const std::vector<Sheet> sheets =
        ReadSheets(MakeWorkbook({{{"S", SheetXml(sheet_data)}},
                                 "",
                                 StylesXml({0, 14}),
                                 std::string("<workbookPr date1904=\"") + flag + "\"/>"}));
    ASSERT_EQ(sheets.size(), 1u);
    ASSERT_EQ(sheets[0].rows.size(), 1u);
    // Here serial 0 is 1904-01-01, and 42077 is 2019-03-15, the same day that 43539 gives in the
    // 1900 system (1462 days apart). The half day adds 12:00. The fourth cell has no style and
    // stays a plain number.
    EXPECT_EQ(sheets[0].rows[0].cells,
              (std::vector<std::string>{"1904-01-01", "2019-03-15", "2019-03-15 12:00", "42077"}));
  }
}

TEST(WorkbookCells, RowsAndColumnsFollowTheirReferencesOrTheOnesBefore) {
  // In row 2, C2 puts 3 in column 3, the unreferenced cell after it lands in column 4, and F2
  // lands in column 6, with the gaps filled by empty text. The unnumbered row after row 2 becomes
  // row 3, where AA3 is column 27. Rows 5 and 7 hold no text and are dropped, yet the unnumbered
  // row after them is 8, counted on from 7.
  const std::string sheet_data =
      R"(<row r="2"><c r="C2"><v>3</v></c><c><v>4</v></c><c r="F2" t="inlineStr"><is><t>f</t></is></c></row>)"
      R"(<row><c r="B3"><v>1</v></c><c r="AA3"><v>27</v></c></row>)"
      R"(<row r="5"><c r="A5" s="1"/><c r="B5"><v></v></c><c r="C5" t="inlineStr"><is><t></t></is></c></row>)"
      R"(<row r="7" spans="1:3"></row>)"
      R"(<row><c><v>9</v></c></row>)"
      R"(<row r="1048576"><c r="XFD1048576" t="b"><v>1</v></c></row>)";
  const std::vector<Sheet> sheets =
      ReadSheets(MakeWorkbook({{{"S", SheetXml(sheet_data)}}, "", StylesXml({0, 14}), ""}));
  ASSERT_EQ(sheets.size(), 1u);
  const std::vector<SheetRow>& rows = sheets[0].rows;
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[0].number, 2);
  EXPECT_EQ(rows[0].cells, (std::vector<std::string>{"", "", "3", "4", "", "f"}));
  EXPECT_EQ(rows[1].number, 3);
  ASSERT_EQ(rows[1].cells.size(), 27u);
  EXPECT_EQ(rows[1].cells[1], "1");
  EXPECT_EQ(rows[1].cells[26], "27");
  EXPECT_EQ(rows[2].number, 8);  // rows 5 and 7 hold no text
  EXPECT_EQ(rows[2].cells, std::vector<std::string>{"9"});
  EXPECT_EQ(rows[3].number, 1048576);
  // XFD is the last column, 16384, so the final row is filled with empty text up to its one cell.
  ASSERT_EQ(rows[3].cells.size(), 16384u);
  EXPECT_EQ(rows[3].cells.back(), "TRUE");
}

TEST(WorkbookCells, SheetsComeInTabOrderWhereverTheirPartsAre) {
  // The first tab's part is sheet2.xml, reached by an absolute target; prefixed element names.
  std::vector<ZipPart> parts =
      WorkbookParts({{{"甲", SheetXml("<row><c t=\"inlineStr\"><is><t>一</t></is></c></row>")},
                      {"乙", SheetXml("<row><c t=\"inlineStr\"><is><t>二</t></is></c></row>")}},
                     "",
                     "",
                     ""});
  // The tab order follows the order of the sheet elements, not sheetId: 乙, with sheetId 2, is
  // listed first and must come back first.
  for (ZipPart& part : parts) {
    if (part.name == "xl/workbook.xml") {
      part =
          Deflated(part.name,
                   "<x:workbook xmlns:x=\"urn:main\" xmlns:rel=\"urn:rel\"><x:sheets>"
                   "<x:sheet name=\"乙\" sheetId=\"2\" rel:id=\"rId2\"/>"
                   "<x:sheet name=\"甲\" sheetId=\"1\" rel:id=\"rId1\"/></x:sheets></x:workbook>");
    }
    if (part.name == "xl/worksheets/sheet2.xml") {
      // The attributes are prefixed too (x:r, x:t) and must still read as r and t, which puts the
      // text at B4.
      part = Deflated(part.name,
                      "<x:worksheet xmlns:x=\"urn:main\"><x:sheetData><x:row x:r=\"4\">"
                      "<x:c x:r=\"B4\" x:t=\"inlineStr\"><x:is><x:t>二</x:t></x:is></x:c>"
                      "</x:row></x:sheetData></x:worksheet>");
    }
    if (part.name == "xl/_rels/workbook.xml.rels") {
      // The target's . and .. segments must normalise to xl/worksheets/sheet2.xml.
      part = Deflated(
          part.name,
          "<Relationships><Relationship Id=\"rId1\" Target=\"worksheets/sheet1.xml\"/>"
          "<Relationship Id=\"rId2\" Target=\"/xl/./worksheets/../worksheets/sheet2.xml\"/>"
          "</Relationships>");
    }
  }
  const std::vector<Sheet> sheets = ReadSheets(MakeZip(parts));
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, "乙");
  ASSERT_EQ(sheets[0].rows.size(), 1u);
  EXPECT_EQ(sheets[0].rows[0].number, 4);
  EXPECT_EQ(sheets[0].rows[0].cells, (std::vector<std::string>{"", "二"}));
  EXPECT_EQ(sheets[1].name, "甲");
  ASSERT_EQ(sheets[1].rows.size(), 1u);
  EXPECT_EQ(sheets[1].rows[0].cells, std::vector<std::string>{"一"});
}

}  // namespace
}  // namespace vq::test
