// Plate lists and plate arguments: any bytes give plates and problems, never a crash, and what
// comes out is what the callers rely on.
#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <unordered_set>
#include <variant>

#include "fuzz/fuzz_check.h"
#include "list_engine/input/plate_list.h"
#include "list_engine/input/utf8_check.h"
#include "query/provinces.h"
#include "text/gbk_utf8.h"
#include "workbook/read/workbook_reader.h"

namespace {

// A plate the caller can send: a province of the table, a rest of valid GBK with no "?" lost.
void CheckPlate(const vq::list::ListedPlate& plate) {
  FUZZ_CHECK(plate.province_index >= 0 && plate.province_index < vq::kProvinceCount);
  FUZZ_CHECK(!plate.plate.Empty());
  const std::string utf8 = vq::GbkToUtf8(plate.plate);
  FUZZ_CHECK(vq::Utf8ToGbk(utf8) == plate.plate);
  // Read again as an argument, the whole plate is the same plate (unless its UTF-8 is longer than
  // an argument may be: a list's line is measured in its own encoding).
  const std::string whole = vq::GbkToUtf8(vq::list::FullPlate(plate));
  if (whole.size() > vq::list::kPlateLineByteLimit) return;
  const auto again = vq::list::ReadPlateArgument(whole);
  FUZZ_CHECK(std::holds_alternative<vq::list::ListedPlate>(again));
  const auto& read = std::get<vq::list::ListedPlate>(again);
  FUZZ_CHECK(read.province_index == plate.province_index && read.plate == plate.plate);
  FUZZ_CHECK(read.unusual_shape == plate.unusual_shape);
}

void CheckProblem(const vq::list::ListProblem& problem) {
  FUZZ_CHECK(vq::list::IsUtf8(problem.line_utf8));
  FUZZ_CHECK(problem.line_utf8.size() <= vq::list::kProblemLineByteLimit + 3);
  for (const char c : problem.line_utf8) FUZZ_CHECK(static_cast<unsigned char>(c) >= 0x20);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const vq::list::PlateList list = vq::list::ReadPlateList(input);
  std::int64_t last_line = 0;
  std::unordered_set<std::string> distinct;
  for (const vq::list::ListedPlate& plate : list.plates) {
    FUZZ_CHECK(plate.line > last_line);
    last_line = plate.line;
    CheckPlate(plate);
    FUZZ_CHECK(distinct.insert(std::string(vq::list::FullPlate(plate).View())).second);
  }
  // A roster's columns come with every plate, each value bounded and printable as UTF-8.
  FUZZ_CHECK(list.roster_columns.size() <= vq::list::kRosterColumnLimit);
  for (const vq::list::ListedPlate& plate : list.plates) {
    FUZZ_CHECK(plate.roster_values.size() == list.roster_columns.size());
    for (const std::string& value : plate.roster_values) {
      FUZZ_CHECK(vq::list::IsUtf8(value));
      FUZZ_CHECK(value.size() <= vq::list::kRosterValueByteLimit + 3);
    }
  }
  // A workbook that gives no rows is one problem of the whole file, on line 0.
  if (const vq::list::ListProblem* whole = vq::list::WholeFileProblem(list)) {
    FUZZ_CHECK(list.plates.empty());
    CheckProblem(*whole);
  } else {
    last_line = 0;
    for (const vq::list::ListProblem& problem : list.problems) {
      FUZZ_CHECK(problem.line > last_line);
      last_line = problem.line;
      CheckProblem(problem);
    }
  }
  FUZZ_CHECK(list.duplicates >= 0);
  FUZZ_CHECK(list.written_loosely >= 0 &&
             list.written_loosely <= static_cast<std::int64_t>(list.plates.size()));
  // A text list's lines are the file's own (a workbook's are its sheet's rows).
  if (!vq::workbook::LooksLikeWorkbook(input)) {
    const auto lines = static_cast<std::int64_t>(std::count(input.begin(), input.end(), '\n')) + 1;
    FUZZ_CHECK(static_cast<std::int64_t>(list.plates.size() + list.problems.size()) +
                   list.duplicates + (list.header_line > 0 ? 1 : 0) <=
               lines);
  }

  const auto argument = vq::list::ReadPlateArgument(input);
  if (const auto* plate = std::get_if<vq::list::ListedPlate>(&argument)) {
    FUZZ_CHECK(plate->line == 0);
    CheckPlate(*plate);
  } else {
    CheckProblem(std::get<vq::list::ListProblem>(argument));
  }
  return 0;
}
