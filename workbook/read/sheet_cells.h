// The rows of a worksheet part (xl/worksheets/sheetN.xml) as a spreadsheet shows their cells.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/read/read_outcome.h"
#include "workbook/read/workbook_reader.h"

namespace vq::workbook {

// What cells refer to outside their sheet.
struct CellContext {
  const std::vector<std::string>& shared_strings;
  const std::vector<bool>& date_styles;  // by cellXfs index: the number shows as a date
  bool date1904 = false;
};

// What may still be kept over the sheets read so far; each kept cell takes from it.
struct KeptBudget {
  std::uint64_t cells = 0;
  std::uint64_t text_bytes = 0;
};

// The rows with text in order. kTooLarge when the budget runs out; kDamaged when the XML breaks,
// a cell or row reference is bad or out of order, or a cell names a shared string not there.
[[nodiscard]] Outcome<std::vector<SheetRow>> ReadSheetRows(std::string_view xml,
                                                           const CellContext& context,
                                                           KeptBudget& budget);

}  // namespace vq::workbook
