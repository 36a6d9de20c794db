// A line of the unattended runs' log: any bytes give an entry or none, never a crash; an entry
// read is written back as a line that reads as the same entry.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "batch_window/run_log.h"
#include "fuzz/fuzz_check.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view line(reinterpret_cast<const char*>(data), size);
  const auto entry = vq::batch::ReadRunLogLine(line);
  if (!entry) return 0;
  FUZZ_CHECK(entry->plates >= 0 && entry->asked >= 0 && entry->rose >= 0 && entry->failed >= 0);
  // Written back (line breaks in the text become spaces), it reads as itself.
  const auto again = vq::batch::ReadRunLogLine(vq::batch::RunLogLine(*entry));
  FUZZ_CHECK(again.has_value());
  if (entry->text.find_first_of("\r\n") == std::string::npos) FUZZ_CHECK(*again == *entry);
  return 0;
}
