/*
 * Checks one roster file against what a spreadsheet shows for it. The bytes must be non-empty and
 * recognised as a workbook, and ReadSheets must then give exactly two sheets whose names and rows
 * match in order. The kept-file tests and the regenerating test both call this same check.
 */
#include "tests/workbook/read/roster_expectations.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/support/test_files.h"
#include "tests/workbook/read/reading.h"

namespace vq::test {

namespace {

using workbook::Sheet;
using workbook::SheetRow;
using Cells = std::vector<std::string>;

void ExpectRows(const Sheet& sheet, const std::vector<SheetRow>& expected) {
  // An ASSERT here returns from ExpectRows only, so the loop never indexes past the shorter list,
  // and the caller still goes on to check the next sheet.
  ASSERT_EQ(sheet.rows.size(), expected.size()) << sheet.name;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(expected[i].number));
    EXPECT_EQ(sheet.rows[i].number, expected[i].number);
    EXPECT_EQ(sheet.rows[i].cells, expected[i].cells);
  }
}

}  // namespace

void ExpectRosterFile(const std::filesystem::path& path) {
  SCOPED_TRACE(path.string());
  const std::string bytes = ReadWhole(path);
  ASSERT_FALSE(bytes.empty());
  EXPECT_TRUE(workbook::LooksLikeWorkbook(bytes));
  const std::vector<Sheet> sheets = ReadSheets(bytes);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, "车辆名单");
  // The title merged over the columns stays in its first cell; row 7 has a style but no text.
  ExpectRows(
      sheets[0],
      {{1, {"2024年公司车辆名单"}},
       {2, {"序号", "部门", "车牌号", "车架号", "司机", "购置日期", "备注"}},
       {3, {"1", "行政部", "京A12345", "LSVAB4186E2123456", "张三", "2019-03-15", "备注：重要"}},
       {4, {"2", "销售部", "沪C88888", "LFV2A21K8D4123456", "李四", "2021-07-01 08:30", "已年检"}},
       {5, {"3", "财务部", "12345", "", "王五", "2020-12-31", "2.75"}}});
  EXPECT_EQ(sheets[1].name, "说明");
  // Row 2 is absent, and the blank first cell of row 3 stays as an empty string ahead of the
  // value.
  ExpectRows(sheets[1], {{1, {"仅供测试"}}, {3, {"", "0.1"}}});
}

}  // namespace vq::test
