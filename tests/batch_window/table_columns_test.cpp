// The table's columns with a roster's: their count, headings, cells and the order shown.
#include "batch_window/table_columns.h"

#include <gtest/gtest.h>

#include <vector>

#include "batch_window/batch_model.h"
#include "batch_window/batch_texts.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Gbk;

// Without a roster only the table's own columns exist, shown in index order. An index at or past
// the count, or a negative one, has an empty title.
TEST(TableColumns, AListWithoutARosterHasTheTablesOwnInTheirOrder) {
  const TableColumns columns;
  EXPECT_EQ(columns.Count(), kColumnCount);
  EXPECT_EQ(columns.DisplayOrder(), (std::vector<int>{0, 1, 2, 3, 4, 5}));
  EXPECT_EQ(columns.Title(static_cast<int>(Column::kCount)), Gbk(u8"违章数"));
  EXPECT_FALSE(columns.Has(kColumnCount));
  EXPECT_TRUE(columns.Title(kColumnCount).Empty());
  EXPECT_TRUE(columns.Title(-1).Empty());
}

TEST(TableColumns, ARostersColumnsComeAfterTheTablesAndShowBesideThePlate) {
  // The two roster headings become columns 6 and 7, after the table's own, yet they are displayed
  // right after the plate. Column sets compare equal only when their roster headings match.
  const TableColumns columns({Gbk(u8"部门"), Gbk(u8"司机")});
  EXPECT_EQ(columns.Count(), 8);
  EXPECT_EQ(columns.DisplayOrder(), (std::vector<int>{0, 6, 7, 1, 2, 3, 4, 5}));
  EXPECT_EQ(columns.Title(0), Gbk(u8"车牌"));
  EXPECT_EQ(columns.Title(6), Gbk(u8"部门"));
  EXPECT_EQ(columns.Title(7), Gbk(u8"司机"));
  EXPECT_EQ(columns.Title(1), Gbk(u8"状态"));
  EXPECT_TRUE(columns.Title(8).Empty());
  EXPECT_NE(columns, TableColumns({Gbk(u8"部门")}));
  EXPECT_EQ(columns, TableColumns({Gbk(u8"部门"), Gbk(u8"司机")}));
}

TEST(TableColumns, ARowsCellsAreItsOwnAndItsRostersValues) {
  BatchRow row;
  row.plate = Gbk(u8"京A00001");
  row.state = RowState::kDone;
  row.count = Text("3");
  row.roster_values = {Gbk(u8"运输部")};  // shorter than the roster: the driver left empty
  // Indexes below six read the row's own fields, as CellText does. Six and up read roster_values,
  // and a missing value or a negative index gives an empty cell. RosterValue gives nothing for one
  // of the table's own columns.
  EXPECT_EQ(TableColumns::Cell(row, 0), Gbk(u8"京A00001"));
  EXPECT_EQ(TableColumns::Cell(row, 1), CellText(row, Column::kState));
  EXPECT_EQ(TableColumns::Cell(row, 2), Text("3"));
  EXPECT_EQ(TableColumns::Cell(row, 6), Gbk(u8"运输部"));
  EXPECT_TRUE(TableColumns::Cell(row, 7).Empty());
  EXPECT_TRUE(TableColumns::Cell(row, -3).Empty());
  EXPECT_EQ(RosterValue(row, 6), Gbk(u8"运输部").View());
  EXPECT_TRUE(RosterValue(row, 2).empty());
}

}  // namespace
}  // namespace vq::batch
