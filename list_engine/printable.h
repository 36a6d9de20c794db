// Outside text (the service's words, list lines, file names, arguments) made safe to show: what a
// terminal would act on is written out visibly instead. Pure, any thread.
#pragma once

#include <string>
#include <string_view>

namespace vq::list {

// `utf8` with every character a terminal acts on escaped: C0 controls but tab and line feed as
// `\x1b`, DEL as `\x7f`, C1 controls and the bidirectional marks, embeddings, overrides and
// isolates as `\u202e`, and each byte that is not part of valid UTF-8 as `\xff`. Everything else,
// the backslash included, stays as it is.
[[nodiscard]] std::string Printable(std::string_view utf8);

// The same for a piece quoted inside a one-line message: a line feed is escaped too (`\x0a`).
[[nodiscard]] std::string PrintableInLine(std::string_view utf8);

}  // namespace vq::list
