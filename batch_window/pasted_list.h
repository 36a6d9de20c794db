// A column pasted from a spreadsheet, made a list file. Returns a new value; any thread.
#pragma once

#include <string>
#include <string_view>

namespace vq::batch {

// `pasted_utf8`: the first field of each tab-separated line, a first line that is no plate
// dropped as a heading, as the bytes of a list file (UTF-8, CR LF). The list's reader judges the
// lines; none is dropped here but the heading.
[[nodiscard]] std::string ListFromPasted(std::string_view pasted_utf8);

}  // namespace vq::batch
