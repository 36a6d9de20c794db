// A pasted column: any text gives a list file of whole CR LF lines, at most one per pasted line,
// without a tab, that the list's reader reads without fail.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "batch_window/pasted_list.h"
#include "fuzz/fuzz_check.h"
#include "list_engine/input/plate_list.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view pasted(reinterpret_cast<const char*>(data), size);
  const std::string list = vq::batch::ListFromPasted(pasted);
  FUZZ_CHECK(list.size() <= pasted.size() * 2 + 2);
  FUZZ_CHECK(list.find('\t') == std::string::npos);
  std::size_t lines = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i] != '\n') continue;
    FUZZ_CHECK(i > 0 && list[i - 1] == '\r');
    ++lines;
  }
  FUZZ_CHECK(list.empty() || list.ends_with("\r\n"));
  const std::size_t pasted_lines =
      static_cast<std::size_t>(std::count(pasted.begin(), pasted.end(), '\n')) + 1;
  FUZZ_CHECK(lines <= pasted_lines);
  (void)vq::list::ReadPlateList(list);
  return 0;
}
