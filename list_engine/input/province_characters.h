// Which province a plate starts with, in the GBK of the core or the UTF-8 of files and arguments.
// Pure, any thread.
#pragma once

#include <cstdint>
#include <string_view>

namespace vq::list {

// The row of the province table whose abbreviation (two GBK bytes) begins `gbk`, or -1.
[[nodiscard]] std::int32_t ProvinceAtStartOfGbk(std::string_view gbk);

// The row whose abbreviation, as UTF-8 (three bytes), begins `utf8`, or -1.
[[nodiscard]] std::int32_t ProvinceAtStartOfUtf8(std::string_view utf8);

}  // namespace vq::list
