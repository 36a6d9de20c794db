/*
 * Builds output cells of each kind, each setting its kind, the matching value and the mark. It
 * also builds the two sample sheets, which share one five-column header. Their rows hold the
 * values the writer must handle: markup and quotes in text, an underscore escape form, a large
 * fractional number, a negative number, an empty cell and dates at the edges.
 */
#include "sample_workbook.h"

#include <string>

namespace vq::workbook::test {

OutCell Text(std::string text, bool marked) {
  OutCell cell;
  cell.kind = OutCell::Kind::kText;
  cell.text = std::move(text);
  cell.marked = marked;
  return cell;
}

OutCell Number(double number, bool marked) {
  OutCell cell;
  cell.kind = OutCell::Kind::kNumber;
  cell.number = number;
  cell.marked = marked;
  return cell;
}

OutCell Time(CivilTime time, bool marked) {
  OutCell cell;
  cell.kind = OutCell::Kind::kTime;
  cell.time = time;
  cell.marked = marked;
  return cell;
}

namespace {

std::vector<std::string> Header() {
  return {"车牌", "司机", "违章数", "变化", "查询时间"};
}

}  // namespace

std::vector<OutSheet> SampleSheets() {
  OutSheet latest{"最新", Header(), {}};
  latest.rows.push_back(
      {Text("京A12345"), Text("张三"), Number(3), Number(1, true), Time({2026, 12, 13, 6, 30, 0})});
  latest.rows.push_back({Text("沪B67890"), Text("Tom & <Jerry> \"Q\" 'R'"), Number(0), Number(-2.5),
                         Time({2024, 2, 29, 23, 59, 0})});
  // OutCell{} keeps its defaults, giving a cell with nothing set. 1900-03-01 is the first day
  // after the 1900-02-29 that the spreadsheet counts.
  latest.rows.push_back({Text("粤C1"), Text("_x0041_ stays"), Number(12345678.125), OutCell{},
                         Time({1900, 3, 1, 0, 0, 0})});

  OutSheet all{"全部记录", Header(), {}};
  all.rows.push_back(
      {Text("京A12345"), Text("张三"), Number(2), Number(0), Time({2026, 12, 12, 6, 30, 0})});
  all.rows.push_back({Text("京A12345"), Text("张三"), Number(3), Number(1, true),
                      Time({2026, 12, 13, 6, 30, 0}, true)});
  all.rows.push_back({Text("沪B67890", true), Text("Tom & <Jerry> \"Q\" 'R'"), Number(0.1),
                      Number(0), Time({2026, 1, 2, 3, 4, 0})});
  return {latest, all};
}

}  // namespace vq::workbook::test
