// What a results file holds, told from any bytes: never a crash, and what it tells agrees with the
// records reader (a file of nothing holds no records; a file with our CSV header holds CSV).
#include <cstdint>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/input/held_records.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const vq::list::HeldRecords held = vq::list::SniffRecords(input);
  const vq::list::AnsweredRecords csv =
      vq::list::ReadAnsweredRecords(input, vq::list::RecordFormat::kCsv);
  const vq::list::AnsweredRecords json =
      vq::list::ReadAnsweredRecords(input, vq::list::RecordFormat::kJsonLines);
  if (held == vq::list::HeldRecords::kNothing) {
    FUZZ_CHECK(csv.plates.empty() && !csv.has_header && json.plates.empty());
  }
  if (csv.has_header) FUZZ_CHECK(held == vq::list::HeldRecords::kCsv);
  return 0;
}
