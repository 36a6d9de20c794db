// The shared strings part (xl/sharedStrings.xml): the texts cells of type "s" refer to by index.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "workbook/read/read_outcome.h"

namespace vq::workbook {

// Every <si> in order; kTooLarge past `count_limit` items, kDamaged when the XML breaks.
[[nodiscard]] Outcome<std::vector<std::string>> ReadSharedStrings(std::string_view xml,
                                                                  std::uint64_t count_limit);

}  // namespace vq::workbook
