// The workbook of a list's results, as sheets: what each row holds, before any file is written.
#include "list_engine/results_workbook.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "list_engine/record.h"
#include "tests/support/utf8.h"

namespace vq::list {
namespace {

using test::Gbk;
using test::Utf8;
using workbook::OutCell;

// Splits the GBK plate after its first two bytes, the width of one Chinese character in GBK, so
// 京A12345 gives province 京 and plate A12345.
Record Found(std::u8string_view plate, std::int64_t count, std::string at, std::string round,
             std::optional<Check> previous = std::nullopt) {
  const Text whole = Gbk(plate);
  return {Text(whole.View().substr(0, 2)),
          Text(whole.View().substr(2)),
          count,
          std::move(at),
          std::move(round),
          std::move(previous),
          {}};
}

// Builds the results file as the writer makes it: a UTF-8 BOM, the header, then one line per
// record.
std::string ResultsCsv(const std::vector<Record>& records) {
  std::string csv = std::string(kUtf8Bom) + HeaderLine(RecordFormat::kCsv);
  for (const Record& record : records) csv += RecordLine(record, RecordFormat::kCsv);
  return csv;
}

TEST(ResultsWorkbook, ReadsTheRecordsTimes) {
  // The clock time is kept as written, without applying the offset, so 06:30:05+08:00 stays
  // 6:30:05; month 13, a space for T, a short or empty string and a sign in the year give no time.
  const struct {
    std::string_view iso;
    std::optional<workbook::CivilTime> time;
  } cases[] = {
      {"2026-12-13T06:30:05+08:00", workbook::CivilTime{2026, 12, 13, 6, 30, 5}},
      {"2026-01-02T23:59:59-05:00", workbook::CivilTime{2026, 1, 2, 23, 59, 59}},
      {"2026-13-02T00:00:00+08:00", std::nullopt},
      {"2026-12-13 06:30:05", std::nullopt},
      {"2026-12-1", std::nullopt},
      {"", std::nullopt},
      {"+026-12-13T06:30:05+08:00", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.iso);
    const auto time = CivilTimeOf(c.iso);
    ASSERT_EQ(time.has_value(), c.time.has_value());
    if (!time) continue;
    // std::tie compares all six fields at once and names the mismatch on failure.
    EXPECT_EQ(std::tie(time->year, time->month, time->day, time->hour, time->minute, time->second),
              std::tie(c.time->year, c.time->month, c.time->day, c.time->hour, c.time->minute,
                       c.time->second));
  }
}

TEST(ResultsWorkbook, OneRowPerPlateWithTheRostersColumnsAndEveryRecord) {
  // A title row sits above the header row, and the third plate has no department or driver.
  const PlateList list =
      ReadPlateList(Utf8(u8"车辆登记表,,\n部门,车牌号,司机\n销售部,京A12345,张三\n行政部,沪B23456,"
                         u8"李四\n,粤C34567,\n"));
  const std::string round1 = "2026-11-01T06:30:00+08:00";
  const std::string round2 = "2026-12-01T06:30:00+08:00";
  // Five records over two rounds: 京A12345 goes 1 to 3, 沪B23456 stays at 2, and 鲁D45678, not on the
  // list, is checked only in the second round.
  const std::string csv = ResultsCsv({Found(u8"京A12345", 1, "2026-11-01T06:30:02+08:00", round1),
                                      Found(u8"沪B23456", 2, "2026-11-01T06:30:04+08:00", round1),
                                      Found(u8"京A12345", 3, "2026-12-01T06:30:02+08:00", round2,
                                            Check{1, "2026-11-01T06:30:02+08:00"}),
                                      Found(u8"沪B23456", 2, "2026-12-01T06:30:04+08:00", round2,
                                            Check{2, "2026-11-01T06:30:04+08:00"}),
                                      Found(u8"鲁D45678", 0, "2026-12-01T06:30:06+08:00", round2)});
  const auto sheets = ResultsSheets(list, ReadAnsweredRecords(csv, RecordFormat::kCsv),
                                    AllRecords(csv, RecordFormat::kCsv));
  // One sheet for the latest check of each listed plate and one for every record.
  ASSERT_EQ(sheets.size(), 2u);
  const workbook::OutSheet& latest = sheets[0];
  EXPECT_EQ(latest.name, Utf8(u8"最新"));
  // The plate comes first, then the roster's other columns, then the count, the change, the check
  // time, and the previous count and time.
  const std::vector<std::string> header = {
      std::string(Utf8(u8"车牌")),       std::string(Utf8(u8"部门")),
      std::string(Utf8(u8"司机")),       std::string(Utf8(u8"违章数")),
      std::string(Utf8(u8"变化")),       std::string(Utf8(u8"查询时间")),
      std::string(Utf8(u8"上次违章数")), std::string(Utf8(u8"上次查询时间"))};
  EXPECT_EQ(latest.header, header);
  ASSERT_EQ(latest.rows.size(), 3u);
  const auto& rose = latest.rows[0];
  ASSERT_EQ(rose.size(), header.size());
  EXPECT_EQ(rose[0].text, Utf8(u8"京A12345"));
  EXPECT_EQ(rose[1].text, Utf8(u8"销售部"));
  EXPECT_EQ(rose[2].text, Utf8(u8"张三"));
  EXPECT_EQ(rose[3].kind, OutCell::Kind::kNumber);
  EXPECT_EQ(rose[3].number, 3);
  // The count and the change are marked because the count rose: 3 against 1 gives +2; the previous
  // count is not marked.
  EXPECT_TRUE(rose[3].marked);
  EXPECT_EQ(rose[4].number, 2);
  EXPECT_TRUE(rose[4].marked);
  EXPECT_EQ(rose[5].kind, OutCell::Kind::kTime);
  EXPECT_EQ(rose[5].time.month, 12);
  EXPECT_EQ(rose[6].number, 1);
  EXPECT_FALSE(rose[6].marked);
  EXPECT_EQ(rose[7].time.month, 11);
  const auto& same = latest.rows[1];
  // An unchanged count still gives a change cell holding 0, not an empty cell, and the count is
  // not marked.
  EXPECT_EQ(same[4].kind, OutCell::Kind::kNumber);
  EXPECT_EQ(same[4].number, 0);
  EXPECT_FALSE(same[3].marked);
  // Never checked: the plate and its roster only.
  const auto& never = latest.rows[2];
  EXPECT_EQ(never[0].text, Utf8(u8"粤C34567"));
  // An empty roster cell stays an empty cell, not empty text.
  EXPECT_EQ(never[1].kind, OutCell::Kind::kEmpty);
  for (std::size_t i = 3; i < never.size(); ++i) EXPECT_EQ(never[i].kind, OutCell::Kind::kEmpty);

  const workbook::OutSheet& all = sheets[1];
  EXPECT_EQ(all.name, Utf8(u8"全部记录"));
  ASSERT_EQ(all.rows.size(), 5u);  // the plate no longer on the list too
  EXPECT_EQ(all.rows[4][0].text, Utf8(u8"鲁D45678"));
  // Column 7 of this sheet carries the change: only 京A12345's second check has a change of 2, and
  // it is marked, while row 0, with no earlier check, leaves the cell empty.
  EXPECT_EQ(all.rows[2][7].number, 2);
  EXPECT_TRUE(all.rows[2][7].marked);
  EXPECT_EQ(all.rows[0][7].kind, OutCell::Kind::kEmpty);
}

}  // namespace
}  // namespace vq::list
