// Workbooks: any bytes give sheets or a problem, never a crash, and the sheets keep the promises
// the callers rely on (valid UTF-8, rows in order with text, the limits held).
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "workbook/read/workbook_reader.h"

namespace {

bool IsUtf8(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    std::size_t length = lead < 0x80   ? 1
                         : lead < 0xC2 ? 0
                         : lead < 0xE0 ? 2
                         : lead < 0xF0 ? 3
                         : lead < 0xF5 ? 4
                                       : 0;
    if (length == 0 || i + length > text.size()) return false;
    for (std::size_t k = 1; k < length; ++k) {
      if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return false;
    }
    i += length;
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  // Small limits keep each run quick; the checks are the same at any size.
  vq::workbook::ReadLimits limits;
  limits.unpacked_part_bytes = 1u << 20;
  limits.unpacked_total_bytes = 4u << 20;
  limits.kept_cells = 100'000;
  limits.kept_text_bytes = 1u << 20;
  const auto read = vq::workbook::ReadWorkbook(input, limits);
  const bool looks = vq::workbook::LooksLikeWorkbook(input);
  if (const auto* problem = std::get_if<vq::workbook::WorkbookProblem>(&read)) {
    FUZZ_CHECK((*problem == vq::workbook::WorkbookProblem::kNotWorkbook) == !looks);
    return 0;
  }
  FUZZ_CHECK(looks);
  const auto& sheets = std::get<std::vector<vq::workbook::Sheet>>(read);
  FUZZ_CHECK(!sheets.empty());
  std::uint64_t cells = 0;
  std::uint64_t text_bytes = 0;
  for (const vq::workbook::Sheet& sheet : sheets) {
    FUZZ_CHECK(IsUtf8(sheet.name));
    std::int64_t last_row = 0;
    for (const vq::workbook::SheetRow& row : sheet.rows) {
      FUZZ_CHECK(row.number > last_row && row.number <= 1'048'576);
      last_row = row.number;
      FUZZ_CHECK(!row.cells.empty() && !row.cells.back().empty());
      FUZZ_CHECK(row.cells.size() <= 16'384);
      cells += row.cells.size();
      for (const std::string& cell : row.cells) {
        FUZZ_CHECK(IsUtf8(cell));
        text_bytes += cell.size();
      }
    }
  }
  FUZZ_CHECK(cells <= limits.kept_cells);
  FUZZ_CHECK(text_bytes <= limits.kept_text_bytes);
  return 0;
}
