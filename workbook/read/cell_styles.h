// Which cell styles show a number as a date, from the styles part (xl/styles.xml): each cell's
// "s" indexes cellXfs, whose numFmtId is a built-in format or one of the part's own numFmts.
#pragma once

#include <string_view>
#include <vector>

#include "workbook/read/read_outcome.h"

namespace vq::workbook {

// One flag per cellXfs entry, in order: whether its number format shows a date (or a time).
// kDamaged when the XML breaks.
[[nodiscard]] Outcome<std::vector<bool>> ReadDateStyles(std::string_view xml);

// Whether a format code shows a date or a time: a y, m, d or h outside quoted text, brackets
// ([Red], [$-804]) and escaped characters.
[[nodiscard]] bool IsDateFormatCode(std::string_view code);

// Whether a built-in format id is a date or a time: 14-22 and 45-47, and the East Asian
// locales' 27-36 and 50-58 that a Chinese Excel writes without a code.
[[nodiscard]] bool IsBuiltInDateFormat(long id);

}  // namespace vq::workbook
