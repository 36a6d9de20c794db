// How wide a column is drawn: wide enough for the widest text in it, within bounds.
#pragma once

#include <cstddef>
#include <string_view>

namespace vq::workbook::writing {

inline constexpr double kNarrowestColumn = 8;
inline constexpr double kWidestColumn = 60;

// The columns `text` takes on screen: a CJK or full-width character takes two, any other one.
[[nodiscard]] std::size_t DisplayColumns(std::string_view text);

// The column's width in character widths for its widest cell of `widest_columns`, with room
// for the filter button, bounded to kNarrowestColumn..kWidestColumn.
[[nodiscard]] double ColumnWidth(std::size_t widest_columns);

}  // namespace vq::workbook::writing
