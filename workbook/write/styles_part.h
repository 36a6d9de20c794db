// The workbook's cell formats (xl/styles.xml) and the index each kind of cell is drawn with.
#pragma once

#include <string>
#include <string_view>

namespace vq::workbook::writing {

// Indexes into cellXfs, in the order StylesXml writes them.
enum class CellStyle {
  kText = 0,
  kHeader = 1,
  kNumber = 2,
  kTime = 3,
  kMarkedText = 4,
  kMarkedNumber = 5,
  kMarkedTime = 6,
};

// The format of a time cell, as the time column's width is measured.
inline constexpr std::string_view kTimeFormat = "yyyy-mm-dd hh:mm";

[[nodiscard]] std::string StylesXml();

}  // namespace vq::workbook::writing
