// One cell's text as a spreadsheet shows it, from its type (t), style (s) and value (<v>).
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "workbook/read/sheet_cells.h"

namespace vq::workbook {

struct RawCell {
  std::string_view type;         // t: "s", "str", "inlineStr", "b", "e", "d", or "n"/"" a number
  std::size_t style = 0;         // s: the cellXfs index
  std::string_view value;        // the text of <v>
  std::string_view inline_text;  // the text of <is>, for "inlineStr"
};

// nullopt when a shared string's index is not in the list.
[[nodiscard]] std::optional<std::string> CellText(const RawCell& cell, const CellContext& context);

}  // namespace vq::workbook
