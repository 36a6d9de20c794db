// Numbers as a spreadsheet's General format shows them: whole numbers without a decimal point,
// others with up to 15 significant digits, an exponent only for very large or very small values.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vq::workbook {

[[nodiscard]] std::string GeneralNumberText(double value);

// The number a cell's <v> holds, or nullopt when the text is no finite number.
[[nodiscard]] std::optional<double> ParseCellNumber(std::string_view text);

}  // namespace vq::workbook
