// Text from outside (the service's page) made safe to quote in a message: a terminal acts on
// control characters, so they are shown as escapes instead.
#pragma once

#include <string>
#include <string_view>

namespace vq::list {

// `utf8` with every C0 control (line ends and tabs too, since the text is quoted inside one
// line), DEL, C1 control and bidirectional override written as \xNN or \u{NNNN}, and a byte that
// is not UTF-8 as \xNN. At most `limit` bytes of `utf8` are shown, then "...". Pure, any thread.
[[nodiscard]] std::string EscapeControls(std::string_view utf8, std::size_t limit = 80);

}  // namespace vq::list
