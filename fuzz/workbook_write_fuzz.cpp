// The workbook writer over any cells: sheets, names and cells cut from the bytes. Every workbook
// unzips whole, every cleaned text is valid UTF-8 within its limit, the same cells give the same
// bytes.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "fuzz/fuzz_check.h"
#include "tests/workbook/write/unzip_for_test.h"
#include "text/utf8_validity.h"
#include "workbook/write/workbook_writer.h"
#include "workbook/write/xml_text.h"

namespace {

using vq::workbook::OutCell;
using vq::workbook::OutSheet;

std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  for (std::size_t at = 0;;) {
    const std::size_t end = text.find(separator, at);
    parts.push_back(text.substr(at, end == std::string_view::npos ? end : end - at));
    if (end == std::string_view::npos) return parts;
    at = end + 1;
  }
}

// A field's first byte picks the cell's kind and whether it is marked; the rest is its value.
OutCell CellOf(std::string_view field) {
  OutCell cell;
  if (field.empty()) return cell;
  const auto pick = static_cast<unsigned char>(field[0]);
  const std::string_view value = field.substr(1);
  cell.kind = static_cast<OutCell::Kind>(pick % 4);
  cell.marked = (pick & 4U) != 0;
  cell.text = std::string(value);
  std::memcpy(&cell.number, value.data(), std::min(value.size(), sizeof cell.number));
  int* parts[] = {&cell.time.year, &cell.time.month,  &cell.time.day,
                  &cell.time.hour, &cell.time.minute, &cell.time.second};
  for (std::size_t i = 0; i < std::size(parts) && i < value.size(); ++i) {
    *parts[i] = i == 0 ? 1900 + static_cast<unsigned char>(value[i]) * 32
                       : static_cast<signed char>(value[i]);
  }
  return cell;
}

// Sheets apart by 0x1D, lines by 0x1E, fields by 0x1F: the name, the header, then the rows.
std::vector<OutSheet> SheetsOf(std::string_view bytes) {
  std::vector<OutSheet> sheets;
  for (const std::string_view part : Split(bytes, '\x1D')) {
    const std::vector<std::string_view> lines = Split(part, '\x1E');
    OutSheet sheet{std::string(lines[0]), {}, {}};
    for (std::size_t i = 1; i < lines.size(); ++i) {
      std::vector<OutCell> row;
      for (const std::string_view field : Split(lines[i], '\x1F')) {
        row.push_back(CellOf(field));
        if (i == 1) sheet.header.emplace_back(field);
      }
      if (i > 1) sheet.rows.push_back(std::move(row));
    }
    sheets.push_back(std::move(sheet));
  }
  return sheets;
}

void CheckClean(std::string_view text, std::size_t limit) {
  const std::string clean = vq::workbook::writing::CleanText(text, limit);
  FUZZ_CHECK(vq::workbook::writing::Utf16Length(clean) <= limit);
  for (std::size_t at = 0; at < clean.size();) {
    const auto step = vq::NextUtf8Char(clean, at);
    FUZZ_CHECK(step.valid && step.code_point != 0xFFFE && step.code_point != 0xFFFF);
    FUZZ_CHECK(step.code_point >= 0x20 || step.code_point == U'\t' || step.code_point == U'\n' ||
               step.code_point == U'\r');
    at += step.length;
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view bytes(reinterpret_cast<const char*>(data), size);
  CheckClean(bytes, vq::workbook::writing::kCellTextLimit);
  CheckClean(bytes, size / 2);

  const std::vector<OutSheet> sheets = SheetsOf(bytes);
  const std::string workbook = vq::workbook::WriteWorkbook(sheets);
  const auto unzipped = vq::workbook::test::Unzip(workbook);
  FUZZ_CHECK(unzipped.problem.empty());
  FUZZ_CHECK(unzipped.entries.size() == 8 + sheets.size());
  FUZZ_CHECK(vq::workbook::WriteWorkbook(sheets) == workbook);
  return 0;
}
