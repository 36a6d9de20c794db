// Header lines compared by name, as HTTP compares them: ASCII letters without regard to case.
// Plain bytes in, no platform header: the exchanges and the tests share it.
#pragma once

#include <string_view>

namespace vq {

// Whether `text` begins with `prefix`, ASCII letters compared without regard to case; other bytes
// compare as they are. Any thread.
[[nodiscard]] bool AsciiStartsWithIgnoringCase(std::string_view text, std::string_view prefix);

// Whether `line` ("Name: value") is a header line named `name`: the bytes before its first colon
// are `name`, ASCII case aside. A line without a colon has no name. Any thread.
[[nodiscard]] bool HeaderLineNamed(std::string_view line, std::string_view name);

}  // namespace vq
