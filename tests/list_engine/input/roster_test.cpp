// Rosters: lists whose header row names the plate column, as offices keep them in spreadsheets
// and save them as CSV (GBK from Excel's "CSV", UTF-8 from "CSV UTF-8") or .xlsx.
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "list_engine/input/plate_list.h"
#include "list_engine/input/roster_header.h"
#include "list_engine/input/workbook_list.h"
#include "tests/support/utf8.h"

namespace vq::list {
namespace {

using test::Gbk;
using test::Utf8;

std::vector<std::string> Strings(std::initializer_list<std::u8string_view> texts) {
  std::vector<std::string> strings;
  for (const std::u8string_view text : texts) strings.emplace_back(Utf8(text));
  return strings;
}

// A roster as a sheet exported to CSV: a merged title row, the header, the plate third.
constexpr std::u8string_view kFleet =
    u8"某某汽车租赁有限公司 车辆登记表,,,,,\r\n"
    u8",,,,,\r\n"
    u8"序号,部门,车牌号,车架号,司机,备注\r\n"
    u8"1,销售部,京A12345,LSVAB1234,张三,\"每周一保养, 二楼\"\r\n"
    u8"2,行政部,京A 23456,LSVAB2345,李四,\r\n"
    u8"3,行政部,,LSVAB3456,王五,新车未上牌\r\n"
    u8"4,销售部,沪b-34567,LSVAB4567\r\n";

TEST(Roster, ReadsThePlateColumnWhereverItStandsWithTheOtherColumns) {
  for (const bool gbk : {false, true}) {
    SCOPED_TRACE(gbk ? "GBK" : "UTF-8");
    const std::string bytes =
        gbk ? std::string(Gbk(kFleet).View()) : "\xEF\xBB\xBF" + std::string(Utf8(kFleet));
    const PlateList list = ReadPlateList(bytes);
    EXPECT_EQ(list.header_line, 3);
    EXPECT_EQ(list.roster_columns, Strings({u8"序号", u8"部门", u8"车架号", u8"司机", u8"备注"}));
    ASSERT_EQ(list.plates.size(), 3u);
    EXPECT_EQ(FullPlate(list.plates[0]), Gbk(u8"京A12345"));
    EXPECT_EQ(list.plates[0].line, 4);
    EXPECT_EQ(list.plates[0].roster_values,
              Strings({u8"1", u8"销售部", u8"LSVAB1234", u8"张三", u8"每周一保养, 二楼"}));
    EXPECT_EQ(FullPlate(list.plates[1]), Gbk(u8"京A23456"));
    EXPECT_EQ(FullPlate(list.plates[2]), Gbk(u8"沪B34567"));
    // A short row: the columns it lacks are empty.
    EXPECT_EQ(list.plates[2].roster_values,
              Strings({u8"4", u8"销售部", u8"LSVAB4567", u8"", u8""}));
    EXPECT_EQ(list.written_loosely, 2);
    // A car without a plate yet is a line that cannot be used, in the roster's own column.
    ASSERT_EQ(list.problems.size(), 1u);
    EXPECT_EQ(list.problems[0].line, 6);
    EXPECT_EQ(list.problems[0].kind, ListProblem::Kind::kUnknownProvince);
    EXPECT_FALSE(list.problems[0].plate_outside_first_column);
  }
}

TEST(Roster, KnowsThePlateColumnByTheNamesOfficesGiveIt) {
  const struct {
    std::u8string_view cell;
    bool names;
  } cases[] = {
      {u8"车牌号", true},   {u8"车牌号码", true},   {u8"号牌号码", true},   {u8"车牌", true},
      {u8"号牌", true},     {u8"plate", true},      {u8"PLATE", true},      {u8" 车牌 号 ", true},
      {u8"车牌号　", true}, {u8"Ｐｌａｔｅ", true}, {u8"\u00A0号牌", true}, {u8"车牌颜色", false},
      {u8"车主", false},    {u8"plates", false},    {u8"", false},          {u8"京A12345", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(Utf8(c.cell));
    EXPECT_EQ(NamesPlateColumn(Utf8(c.cell)), c.names);
  }
  EXPECT_FALSE(NamesPlateColumn("\xB3\xB5\xC5\xC6"));  // GBK bytes are not a UTF-8 header
  EXPECT_EQ(PlateColumnOf(Strings({u8"司机", u8"号牌号码", u8"车牌"})), 1u);
  EXPECT_FALSE(PlateColumnOf(Strings({u8"司机", u8"部门"})).has_value());
}

TEST(Roster, AListWithoutSuchAHeaderReadsAsBefore) {
  // The header is looked for in the first rows only; below them a cell naming a plate column
  // is an ordinary bad line.
  std::u8string list;
  for (int i = 0; i < 12; ++i)
    list += u8"京A1234" + std::u8string(1, static_cast<char8_t>(u8'0' + i % 10)) + u8",x\n";
  list += u8"车牌号,司机\n";
  const PlateList read = ReadPlateList(Utf8(list));
  EXPECT_EQ(read.header_line, 0);
  EXPECT_TRUE(read.roster_columns.empty());
  EXPECT_EQ(read.plates.size(), 10u);
  EXPECT_EQ(read.duplicates, 2);
  ASSERT_EQ(read.problems.size(), 1u);
  EXPECT_EQ(read.problems[0].line, 13);
}

TEST(Roster, KeepsLongRemarksAndBoundsWhatItKeeps) {
  const std::string remark(5000, 'r');
  const std::string bytes = std::string(Utf8(u8"车牌号,备注\n京A12345,")) + remark + "\n" +
                            std::string(Utf8(u8"京B12345,")) + std::string(20000, 'r') + "\n";
  const PlateList list = ReadPlateList(bytes);
  ASSERT_EQ(list.plates.size(), 1u);
  ASSERT_EQ(list.plates[0].roster_values.size(), 1u);
  EXPECT_LE(list.plates[0].roster_values[0].size(), kRosterValueByteLimit + 3);
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_EQ(list.problems[0].kind, ListProblem::Kind::kTooLong);
}

workbook::Sheet SheetOf(std::string name, std::vector<workbook::SheetRow> rows) {
  return {std::move(name), std::move(rows)};
}

TEST(WorkbookList, ReadsASheetAsItsCsvWithTheSheetsRowNumbers) {
  const workbook::Sheet sheet =
      SheetOf("车辆", {{1, Strings({u8"车辆登记表"})},
                       {3, Strings({u8"部门", u8"司机", u8"车牌号"})},
                       {4, Strings({u8"销售部", u8"张三, 二组", u8"京A12345"})},
                       {7, Strings({u8"行政部", u8"李\"四\"\n", u8"京B12345"})}});
  const PlateList list = ReadPlateList(SheetAsCsv(sheet));
  EXPECT_EQ(list.header_line, 3);
  ASSERT_EQ(list.plates.size(), 2u);
  EXPECT_EQ(list.plates[0].line, 4);
  EXPECT_EQ(list.plates[1].line, 7);
  EXPECT_EQ(list.plates[0].roster_values, Strings({u8"销售部", u8"张三, 二组"}));
  EXPECT_EQ(list.plates[1].roster_values, Strings({u8"行政部", u8"李\"四\""}));
}

TEST(WorkbookList, TakesTheFirstSheetThatNamesAPlateColumn) {
  const std::vector<workbook::Sheet> sheets = {
      SheetOf("说明", {{1, Strings({u8"本表由行政部维护"})}}),
      SheetOf("车辆", {{2, Strings({u8"号牌号码"})}, {3, Strings({u8"京A12345"})}}),
      SheetOf("旧车", {{1, Strings({u8"车牌"})}})};
  EXPECT_EQ(ListSheet(sheets).name, "车辆");
  const std::vector<workbook::Sheet> plain = {SheetOf("a", {{1, Strings({u8"京A12345"})}}),
                                              SheetOf("b", {})};
  EXPECT_EQ(ListSheet(plain).name, "a");
}

}  // namespace
}  // namespace vq::list
