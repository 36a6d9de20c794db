// The table's model: sorting by each column, the filter, the tally the status line counts from.
#include "batch_window/batch_model.h"

#include <gtest/gtest.h>

#include <ctime>
#include <string>
#include <vector>

#include "list_engine/local_time.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Gbk;

BatchRow MakeRow(std::u8string_view plate, RowState state, const std::string& count = "",
                 Change change = Change::kNotChecked, std::int64_t delta = 0) {
  BatchRow row;
  row.plate = Gbk(plate);
  row.state = state;
  row.count = Text(count);
  row.change = change;
  row.delta = delta;
  if (state == RowState::kDone || state == RowState::kFailed) {
    row.asked_at = "2026-12-12T22:30:0" + std::to_string(count.size()) + "+08:00";
  }
  return row;
}

// Five plates in list order; their `order` is set by Fill.
std::vector<BatchRow> FiveRows() {
  std::vector<BatchRow> rows = {MakeRow(u8"京B00002", RowState::kDone, "3", Change::kMore, 2),
                                MakeRow(u8"沪A00001", RowState::kFailed),
                                MakeRow(u8"京A00003", RowState::kDone, "12", Change::kFirst),
                                MakeRow(u8"粤C00004", RowState::kWaiting),
                                MakeRow(u8"京C00005", RowState::kDone, "0", Change::kFewer, -1)};
  // Written in another zone: the latest time of day as text, the earliest instant.
  rows[2].asked_at = "2026-12-12T23:30:02+10:00";
  return rows;
}

BatchModel Fill(std::vector<BatchRow> rows) {
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].order = static_cast<std::int64_t>(i);
  BatchModel model;
  model.Reset(std::move(rows));
  return model;
}

// The shown rows' plates as UTF-8, in the shown order.
std::vector<std::string> ShownPlates(const BatchModel& model) {
  std::vector<std::string> plates;
  for (std::size_t i = 0; i < model.ShownCount(); ++i) {
    plates.push_back(GbkToUtf8(model.Shown(i).plate));
  }
  return plates;
}

std::string S(std::u8string_view text) {
  return std::string(test::Utf8(text));
}

TEST(BatchModel, ShowsTheListInItsOrderUntilSorted) {
  const BatchModel model = Fill(FiveRows());
  EXPECT_EQ(ShownPlates(model),
            (std::vector<std::string>{S(u8"京B00002"), S(u8"沪A00001"), S(u8"京A00003"),
                                      S(u8"粤C00004"), S(u8"京C00005")}));
}

TEST(BatchModel, SortsByEachColumnBothWays) {
  struct Case {
    Column column;
    std::vector<int> ascending;  // list positions in the shown order
  };
  const std::vector<Case> cases = {
      // By GBK bytes: 沪 (BBA6) before 京 (BEA9) before 粤 (D4C1).
      {Column::kPlate, {1, 2, 0, 4, 3}},
      // 等待, 查询中, 已查, 失败, 限流等待 (the states' own order), ties in list order.
      {Column::kState, {3, 0, 2, 4, 1}},
      // Numbers by value, the empty counts last.
      {Column::kCount, {4, 0, 2, 1, 3}},
      // Fewer, more; then first checks; then none.
      {Column::kChange, {4, 0, 2, 1, 3}},
      // Never asked first (empty), then by the instant, whatever zone wrote it.
      {Column::kAskedAt, {3, 2, 1, 0, 4}},
      // Nobody has a previous check: list order.
      {Column::kPrevious, {0, 1, 2, 3, 4}},
  };
  const std::vector<BatchRow> rows = FiveRows();
  for (const Case& c : cases) {
    BatchModel model = Fill(rows);
    model.SortBy(c.column, true);
    std::vector<std::string> expected;
    for (const int i : c.ascending) expected.push_back(GbkToUtf8(rows[i].plate));
    EXPECT_EQ(ShownPlates(model), expected) << "column " << static_cast<int>(c.column);
    model.SortBy(c.column, false);
    EXPECT_EQ(ShownPlates(model), std::vector<std::string>(expected.rbegin(), expected.rend()))
        << "column " << static_cast<int>(c.column) << " descending";
    model.Unsort();
    EXPECT_EQ(ShownPlates(model), ShownPlates(Fill(rows)));
  }
}

TEST(BatchModel, SortsByARosterColumnsTextWithTiesInListOrder) {
  std::vector<BatchRow> rows = FiveRows();
  // 部门: 运输 (D4CB), 后勤 (BAF3), 运输, none given, 安保 (B0B2); a second column on one row.
  const std::u8string_view departments[] = {u8"运输", u8"后勤", u8"运输", u8"", u8"安保"};
  for (std::size_t i = 0; i < rows.size(); ++i) rows[i].roster_values = {Gbk(departments[i])};
  rows[1].roster_values.push_back(Gbk(u8"张三"));
  rows[3].roster_values.clear();  // a short row has no value: sorts as empty
  const int department = kColumnCount;
  BatchModel model = Fill(rows);
  model.SortBy(department, true);
  EXPECT_EQ(ShownPlates(model),
            (std::vector<std::string>{S(u8"粤C00004"), S(u8"京C00005"), S(u8"沪A00001"),
                                      S(u8"京B00002"), S(u8"京A00003")}));
  model.SortBy(department, false);
  EXPECT_EQ(ShownPlates(model),
            (std::vector<std::string>{S(u8"京A00003"), S(u8"京B00002"), S(u8"沪A00001"),
                                      S(u8"京C00005"), S(u8"粤C00004")}));
  // A check does not move a row sorted by the roster: it changes in place.
  model.SortBy(department, true);
  EXPECT_FALSE(model.UpdatesMayReorder());
  std::vector<std::size_t> changed;
  RowUpdate done;
  done.row = 3;
  done.state = RowState::kDone;
  done.count = Text("4");
  EXPECT_FALSE(model.Apply({done}, changed));
  EXPECT_EQ(changed, std::vector<std::size_t>{0});
  // The second column: the one row that has it after those that have none, ties in list order.
  model.SortBy(department + 1, true);
  EXPECT_EQ(ShownPlates(model).back(), S(u8"沪A00001"));
  EXPECT_EQ(ShownPlates(model).front(), S(u8"京B00002"));
}

TEST(BatchModel, FiltersTheChangedAndTheFailed) {
  struct Case {
    Filter filter;
    std::vector<std::string> shown;
  };
  const std::vector<Case> cases = {
      {Filter::kAll,
       {S(u8"京B00002"), S(u8"沪A00001"), S(u8"京A00003"), S(u8"粤C00004"), S(u8"京C00005")}},
      {Filter::kChanged, {S(u8"京B00002"), S(u8"京C00005")}},
      {Filter::kFailed, {S(u8"沪A00001")}},
  };
  BatchModel model = Fill(FiveRows());
  for (const Case& c : cases) {
    model.SetFilter(c.filter);
    EXPECT_EQ(ShownPlates(model), c.shown) << static_cast<int>(c.filter);
    for (std::size_t place = 0; place < model.ShownCount(); ++place) {
      EXPECT_EQ(model.PlaceOf(model.ShownRowIndex(place)), place);
    }
  }
}

TEST(BatchModel, UpdatesChangeRowsInPlaceOrReshowWhenTheyMove) {
  BatchModel model = Fill(FiveRows());
  std::vector<std::size_t> changed;
  RowUpdate asking;
  asking.row = 3;
  asking.state = RowState::kAsking;
  EXPECT_FALSE(model.Apply({asking}, changed));
  EXPECT_EQ(changed, std::vector<std::size_t>{3});
  EXPECT_EQ(GbkToUtf8(CellText(model.Shown(3), Column::kState)), S(u8"查询中"));

  // Under the failed filter a row that fails joins the shown rows.
  model.SetFilter(Filter::kFailed);
  RowUpdate failed;
  failed.row = 3;
  failed.state = RowState::kFailed;
  failed.asked_at = "2026-12-12T23:00:00+08:00";
  EXPECT_TRUE(model.Apply({failed}, changed));
  EXPECT_TRUE(changed.empty());
  EXPECT_EQ(ShownPlates(model), (std::vector<std::string>{S(u8"沪A00001"), S(u8"粤C00004")}));

  // Rows outside the list are ignored.
  RowUpdate outside;
  outside.row = 99;
  EXPECT_FALSE(model.Apply({outside}, changed));
  EXPECT_TRUE(changed.empty());
}

TEST(BatchModel, TalliesWhatTheRunsSettled) {
  BatchModel model = Fill(FiveRows());
  EXPECT_EQ(model.Tally().total, 5);
  EXPECT_EQ(model.Tally().done, 4);
  EXPECT_EQ(model.Tally().found, 3);
  EXPECT_EQ(model.Tally().failed, 1);
  EXPECT_EQ(model.Tally().more, 1);

  std::vector<std::size_t> changed;
  RowUpdate found;
  found.row = 1;
  found.state = RowState::kDone;
  found.count = "4";
  found.facts.change = Change::kMore;
  found.facts.delta = 4;
  (void)model.Apply({found}, changed);
  EXPECT_EQ(model.Tally().done, 4);
  EXPECT_EQ(model.Tally().found, 4);
  EXPECT_EQ(model.Tally().failed, 0);
  EXPECT_EQ(model.Tally().more, 2);
}

TEST(BatchModel, RowsLeftAskingWaitAgainWhenARunEnds) {
  BatchModel model = Fill(FiveRows());
  std::vector<std::size_t> changed;
  RowUpdate asking;
  asking.row = 3;
  asking.state = RowState::kRateWait;
  (void)model.Apply({asking}, changed);
  (void)model.SettleUnfinished(changed);
  EXPECT_EQ(model.Row(3).state, RowState::kWaiting);
  EXPECT_EQ(changed, std::vector<std::size_t>{3});
}

TEST(BatchModel, CellsShowTheirColumns) {
  BatchRow row = MakeRow(u8"京B00002", RowState::kDone, "3", Change::kMore, 2);
  row.asked_at = "2026-12-12T22:30:05+08:00";
  row.previous = {true, "1", "2026-12-01T08:00:00+08:00"};
  struct Case {
    Column column;
    std::string shown;
  };
  const std::vector<Case> cases = {
      {Column::kPlate, S(u8"京B00002")},
      {Column::kState, S(u8"已查")},
      {Column::kCount, "3"},
      {Column::kChange, "+2"},
      {Column::kPrevious, "1 (2026-12-01)"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(GbkToUtf8(CellText(row, c.column)), c.shown) << static_cast<int>(c.column);
  }
  // Times show in this machine's zone: one written here as it was written, and the same
  // instant written in another zone alike.
  const std::time_t moment = 1'765'549'805;  // 2025-12-12T14:30:05Z
  row.asked_at = list::LocalIsoTime(moment);
  std::string here = row.asked_at.substr(0, 19);
  here[10] = ' ';
  EXPECT_EQ(GbkToUtf8(CellText(row, Column::kAskedAt)), here);
  row.asked_at = "2025-12-12T06:30:05-08:00";
  EXPECT_EQ(GbkToUtf8(CellText(row, Column::kAskedAt)), here);
  const std::vector<std::pair<Change, std::string>> changes = {
      {Change::kNotChecked, ""}, {Change::kFirst, S(u8"首次")}, {Change::kSame, S(u8"不变")}};
  for (const auto& [change, shown] : changes) {
    row.change = change;
    EXPECT_EQ(GbkToUtf8(CellText(row, Column::kChange)), shown);
  }
  row.change = Change::kFewer;
  row.delta = -1;
  EXPECT_EQ(GbkToUtf8(CellText(row, Column::kChange)), "-1");
}

}  // namespace
}  // namespace vq::batch
