// Output files read back for resuming, in both formats: any bytes, never a crash; the intact part
// ends at a line end, reads back the same on its own, and names only plates that can be asked.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/input/province_characters.h"
#include "text/gbk_utf8.h"

namespace {

void CheckFormat(std::string_view file, vq::list::RecordFormat format) {
  const vq::list::AnsweredRecords records = vq::list::ReadAnsweredRecords(file, format);
  FUZZ_CHECK(records.intact_bytes <= file.size());
  FUZZ_CHECK(records.intact_bytes == 0 || file[records.intact_bytes - 1] == '\n');
  FUZZ_CHECK(!records.has_header || records.intact_bytes > 0);
  // What a re-run keeps is read the same way on its own: cutting the torn tail loses nothing.
  const std::string_view intact = file.substr(0, records.intact_bytes);
  const vq::list::AnsweredRecords again = vq::list::ReadAnsweredRecords(intact, format);
  FUZZ_CHECK(again.intact_bytes == records.intact_bytes);
  FUZZ_CHECK(again.answered == records.answered);
  FUZZ_CHECK(again.has_header == records.has_header);
  for (const std::string& key : records.answered) {
    // Each key is a province of the table and a plate, in GBK that converts without loss.
    FUZZ_CHECK(key.size() > 2 && vq::list::ProvinceAtStartOfGbk(key) >= 0);
    const vq::Text gbk(key);
    FUZZ_CHECK(gbk.View() == key);
    FUZZ_CHECK(vq::Utf8ToGbk(vq::GbkToUtf8(gbk)) == gbk);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckFormat(input, vq::list::RecordFormat::kCsv);
  CheckFormat(input, vq::list::RecordFormat::kJsonLines);
  return 0;
}
