// Output files read back for resuming, in both formats: any bytes, never a crash. A file that is
// all our records has an intact part that ends at a line end and reads back the same on its own
// (cutting the torn tail loses nothing), and names only plates that can be asked, with counts of
// at most nine digits; read in two parts (the second as if appended later), it reads as whole. A
// file that is not names a line within it.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "fuzz/fuzz_check.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/input/province_characters.h"
#include "text/gbk_utf8.h"

namespace {

bool CountFits(const std::optional<vq::list::Check>& check) {
  return !check || (check->count >= 0 && check->count <= 999'999'999 && !check->at.empty());
}

void CheckFormat(std::string_view file, vq::list::RecordFormat format) {
  const vq::list::AnsweredRecords records = vq::list::ReadAnsweredRecords(file, format);
  FUZZ_CHECK(records.intact_bytes <= file.size());
  if (records.problem_line != 0) {
    FUZZ_CHECK(!records.problem.empty());
    FUZZ_CHECK(records.problem_line <= file.size() + 1);
    return;
  }
  FUZZ_CHECK(records.intact_bytes == 0 || file[records.intact_bytes - 1] == '\n');
  FUZZ_CHECK(!records.has_header || records.intact_bytes > 0);
  FUZZ_CHECK(!records.old_header || records.has_header);
  FUZZ_CHECK(records.plates.empty() || !records.latest_round.empty());
  const std::string_view intact = file.substr(0, records.intact_bytes);
  const vq::list::AnsweredRecords again = vq::list::ReadAnsweredRecords(intact, format);
  FUZZ_CHECK(again.problem_line == 0);
  FUZZ_CHECK(again.intact_bytes == records.intact_bytes);
  FUZZ_CHECK(again.has_header == records.has_header);
  FUZZ_CHECK(again.latest_round == records.latest_round);
  FUZZ_CHECK(again.plates.size() == records.plates.size());
  for (const auto& [key, history] : records.plates) {
    const vq::list::PlateChecks checks = records.ChecksOf(key);
    // Each key is a province of the table and a plate, in GBK that converts without loss.
    FUZZ_CHECK(key.size() > 2 && vq::list::ProvinceAtStartOfGbk(key) >= 0);
    const vq::Text gbk(key);
    FUZZ_CHECK(gbk.View() == key);
    FUZZ_CHECK(vq::Utf8ToGbk(vq::GbkToUtf8(gbk)) == gbk);
    FUZZ_CHECK(!(checks.this_round && checks.failed));
    FUZZ_CHECK(CountFits(checks.this_round) && CountFits(checks.before));
    FUZZ_CHECK(again.plates.contains(key));
    const vq::list::PlateChecks other = again.ChecksOf(key);
    FUZZ_CHECK(other.this_round == checks.this_round);
    FUZZ_CHECK(other.before == checks.before);
    FUZZ_CHECK(other.failed == checks.failed);
  }
  // The same bytes taken in two parts, the second as appended after the first was read.
  const std::size_t split = intact.find('\n', intact.size() / 2);
  if (split == std::string_view::npos) return;
  vq::list::AnsweredRecords first =
      vq::list::ReadAnsweredRecords(file.substr(0, split + 1), format);
  if (first.problem_line != 0 || first.intact_bytes != split + 1) return;
  if (!vq::list::AddAppendedRecords(first, file.substr(split + 1), format)) return;
  FUZZ_CHECK(first.intact_bytes == records.intact_bytes);
  FUZZ_CHECK(first.latest_round == records.latest_round);
  FUZZ_CHECK(first.rounds == records.rounds);
  for (const auto& [key, history] : records.plates) {
    const vq::list::PlateChecks whole = records.ChecksOf(key);
    const vq::list::PlateChecks parts = first.ChecksOf(key);
    FUZZ_CHECK(parts.this_round == whole.this_round && parts.before == whole.before &&
               parts.failed == whole.failed);
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  CheckFormat(input, vq::list::RecordFormat::kCsv);
  CheckFormat(input, vq::list::RecordFormat::kJsonLines);
  return 0;
}
