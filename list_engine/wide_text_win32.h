// UTF-8 <-> UTF-16 for the Windows calls that take wide text (the console, file names, the
// command line). Windows only; any thread.
#pragma once

#include <string>
#include <string_view>

namespace vq::list {

[[nodiscard]] std::wstring WideFromUtf8(std::string_view utf8);
[[nodiscard]] std::string Utf8FromWide(std::wstring_view wide);

}  // namespace vq::list
