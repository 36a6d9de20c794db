// The spreadsheet's names of columns and cells: A..Z, AA..ZZ, AAA.., and "B7".
#pragma once

#include <cstddef>
#include <string>

namespace vq::workbook::writing {

// The column at `index`, counting from 0: 0 is "A", 25 "Z", 26 "AA".
[[nodiscard]] std::string ColumnName(std::size_t index);

// The cell of column `column` (from 0) in row `row` (from 1), e.g. "C4".
[[nodiscard]] std::string CellName(std::size_t column, std::size_t row);

}  // namespace vq::workbook::writing
