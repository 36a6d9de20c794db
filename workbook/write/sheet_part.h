// One worksheet's part (xl/worksheets/sheetN.xml): the header frozen with filters on it, the
// rows below, each column as wide as its widest text.
#pragma once

#include <cstddef>
#include <string>

#include "workbook/write/shared_strings.h"
#include "workbook/write/workbook_writer.h"

namespace vq::workbook::writing {

// The spreadsheet's grid: rows and columns beyond it are left out.
inline constexpr std::size_t kMaxRows = 1048576;
inline constexpr std::size_t kMaxColumns = 16384;

// The rows (the header's counted) and columns the sheet takes within the grid, at least one each.
struct SheetExtent {
  std::size_t columns = 1;
  std::size_t rows = 1;
};

[[nodiscard]] SheetExtent ExtentOf(const OutSheet& sheet);

// The whole extent as an area, "A1:E7", or with `absolute` "$A$1:$E$7".
[[nodiscard]] std::string AreaName(SheetExtent extent, bool absolute);

// The worksheet's XML; its texts go to `strings`. `selected`: the tab shown when the file opens.
// A text cell left empty by CleanText, a number that is not finite and a time not on the
// spreadsheet's calendar are written as empty cells.
[[nodiscard]] std::string SheetXml(const OutSheet& sheet, bool selected, SharedStrings& strings);

// A number as <v> holds it: the shortest text that reads back as the same double.
[[nodiscard]] std::string NumberText(double number);

}  // namespace vq::workbook::writing
