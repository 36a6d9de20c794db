// Reading back the lines our schedulers' files hold. Portable.
#pragma once

#include <optional>
#include <string_view>
#include <vector>

namespace vq::schedule {

// The lines of `text`, without their line ends (LF or CR LF).
[[nodiscard]] std::vector<std::string_view> Lines(std::string_view text);

// The rest of the first line that begins with `key`; nothing when no line does.
[[nodiscard]] std::optional<std::string_view> ValueAfter(std::string_view text,
                                                         std::string_view key);

}  // namespace vq::schedule
