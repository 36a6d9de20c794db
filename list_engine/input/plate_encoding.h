// Plates between the UTF-8 of files and arguments and the GBK of the core, checked: what code page
// 936 cannot hold is refused rather than turned into "?". Pure, any thread.
#pragma once

#include <optional>
#include <string_view>

#include "text/text.h"

namespace vq::list {

// `utf8` (no zero byte) as GBK, or nothing when it is not UTF-8 or holds a character code page
// 936 lacks.
[[nodiscard]] std::optional<Text> Utf8ToHeldGbk(std::string_view utf8);

// Whether `gbk` (no zero byte) is GBK that code page 936 defines throughout.
[[nodiscard]] bool IsDefinedGbk(std::string_view gbk);

}  // namespace vq::list
