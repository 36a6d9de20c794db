/*
 * Builds column letters and cell names from zero-based columns and one-based rows.
 */
#include "workbook/write/cell_reference.h"

#include <algorithm>

namespace vq::workbook::writing {

std::string ColumnName(std::size_t index) {
  constexpr std::size_t kLetters = 26;
  std::string name;
  // Bijective base 26: no letter stands for zero.
  for (std::size_t rest = index + 1; rest > 0; rest = (rest - 1) / kLetters) {
    name.push_back(static_cast<char>('A' + (rest - 1) % kLetters));
  }
  // Letters come out lowest first: index 27 gives rest 28, so 'B', then rest 1, so 'A'; reversing
  // gives "AB".
  std::reverse(name.begin(), name.end());
  return name;
}

std::string CellName(std::size_t column, std::size_t row) {
  return ColumnName(column) + std::to_string(row);
}

}  // namespace vq::workbook::writing
