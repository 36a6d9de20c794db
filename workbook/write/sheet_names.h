// Sheet names the spreadsheet accepts as they are, so it never asks to repair the workbook.
#pragma once

#include <string>
#include <vector>

namespace vq::workbook::writing {

inline constexpr std::size_t kSheetNameLimit = 31;

// One name per sheet, in order: invalid UTF-8 replaced, controls and []:*?/\ dropped, apostrophes
// at either end dropped, at most 31 characters; an empty name becomes "Sheet<position>"; a name
// equal to an earlier one (letters compared without case, as the spreadsheet does) or to the
// reserved "History" gets " (2)", " (3)"... within the 31 characters.
[[nodiscard]] std::vector<std::string> CleanSheetNames(const std::vector<std::string>& names);

}  // namespace vq::workbook::writing
