// The header row of a roster: the row that names its plate column (车牌号, 号牌号码, plate, ...),
// found among the first rows, below any title rows. Pure, any thread.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq::list {

// The header is looked for among this many rows that hold something.
inline constexpr std::size_t kRosterHeaderSearchRows = 10;

// Whether a header cell (UTF-8) names the plate column. Spaces (ASCII, no-break and full-width)
// are ignored, full-width letters read as ASCII and ASCII letters in any case.
[[nodiscard]] bool NamesPlateColumn(std::string_view cell_utf8);

// The first of `cells_utf8` that names the plate column.
[[nodiscard]] std::optional<std::size_t> PlateColumnOf(const std::vector<std::string>& cells_utf8);

}  // namespace vq::list
