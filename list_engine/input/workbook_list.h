// A list saved as an .xlsx workbook, read as the CSV of one of its sheets. Pure, any thread.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "list_engine/input/plate_list.h"
#include "workbook/read/workbook_reader.h"

namespace vq::list {

// The sheet a list is read from: the first whose first rows name a plate column, else the first.
[[nodiscard]] const workbook::Sheet& ListSheet(const std::vector<workbook::Sheet>& sheets);

// The sheet as UTF-8 CSV with a BOM, one line per row number, so that a line's number is its row's.
[[nodiscard]] std::string SheetAsCsv(const workbook::Sheet& sheet);

// What ReadPlateList gives for workbook bytes: the list sheet's, or the one problem why there is
// none.
[[nodiscard]] PlateList ReadWorkbookList(std::string_view bytes);

}  // namespace vq::list
