#include "list_engine/input/workbook_list.h"

#include <algorithm>
#include <variant>

#include "list_engine/input/roster_header.h"

namespace vq::list {
namespace {

// Rows further down than a sheet can hold are taken as the next line, not padded to.
constexpr std::int64_t kLastSheetRow = 1'048'576;

bool NamesPlateColumnEarly(const workbook::Sheet& sheet) {
  // Only the first kRosterHeaderSearchRows stored rows are searched, the same limit the header
  // search uses.
  const std::size_t searched = std::min(sheet.rows.size(), kRosterHeaderSearchRows);
  return std::any_of(
      sheet.rows.begin(), sheet.rows.begin() + static_cast<std::ptrdiff_t>(searched),
      [](const workbook::SheetRow& row) { return PlateColumnOf(row.cells).has_value(); });
}

// One cell as a CSV field: quoted when it holds a comma, a quote or a space at its ends; a line
// break inside reads as a space, as a CSV line holds none.
void AppendField(std::string& csv, std::string_view cell) {
  std::string field(cell);
  // Line breaks become spaces before quoting is decided, so a cell never spans two CSV lines.
  std::replace(field.begin(), field.end(), '\r', ' ');
  std::replace(field.begin(), field.end(), '\n', ' ');
  // For example, a cell holding a,b is written "a,b", and one holding say "hi" is written "say
  // ""hi""".
  const bool quoted = field.find_first_of(",\"") != std::string::npos ||
                      (!field.empty() && (field.front() == ' ' || field.back() == ' '));
  if (!quoted) {
    csv += field;
    return;
  }
  csv += '"';
  for (const char c : field) {
    if (c == '"') csv += '"';
    csv += c;
  }
  csv += '"';
}

ListProblem::Kind KindOf(workbook::WorkbookProblem problem) {
  switch (problem) {
    case workbook::WorkbookProblem::kEncrypted:
      return ListProblem::Kind::kWorkbookEncrypted;
    case workbook::WorkbookProblem::kOldBinary:
      return ListProblem::Kind::kWorkbookOldBinary;
    case workbook::WorkbookProblem::kTooLarge:
      return ListProblem::Kind::kWorkbookTooLarge;
    // A file that is not a workbook is reported the same way as a damaged one.
    case workbook::WorkbookProblem::kNotWorkbook:
    case workbook::WorkbookProblem::kDamaged:
      break;
  }
  return ListProblem::Kind::kWorkbookDamaged;
}

}  // namespace

const workbook::Sheet& ListSheet(const std::vector<workbook::Sheet>& sheets) {
  const auto named = std::find_if(sheets.begin(), sheets.end(), NamesPlateColumnEarly);
  // front() needs at least one sheet; ReadWorkbookList returns a problem for an empty workbook
  // before calling this.
  return named != sheets.end() ? *named : sheets.front();
}

std::string SheetAsCsv(const workbook::Sheet& sheet) {
  std::string csv = "\xEF\xBB\xBF";
  std::int64_t line = 0;
  for (const workbook::SheetRow& row : sheet.rows) {
    // Rows numbered 1 and 4 give targets 1 and 4, with two empty lines inserted between them. A
    // row number that is not above the current line, or that lies past kLastSheetRow, takes the
    // next line instead.
    const bool padded = row.number > line && row.number <= kLastSheetRow;
    const std::int64_t target = padded ? row.number : line + 1;
    csv.append(static_cast<std::size_t>(target - line - 1), '\n');
    line = target;
    for (std::size_t i = 0; i < row.cells.size(); ++i) {
      if (i > 0) csv += ',';
      AppendField(csv, row.cells[i]);
    }
    csv += '\n';
  }
  return csv;
}

PlateList ReadWorkbookList(std::string_view bytes) {
  auto read = workbook::ReadWorkbook(bytes);
  if (const auto* problem = std::get_if<workbook::WorkbookProblem>(&read)) {
    PlateList list;
    list.problems.push_back({0, KindOf(*problem), {}});
    return list;
  }
  const auto& sheets = std::get<std::vector<workbook::Sheet>>(read);
  if (sheets.empty()) {
    PlateList list;
    list.problems.push_back({0, ListProblem::Kind::kWorkbookDamaged, {}});
    return list;
  }
  // The CSV then goes through the same header, roster and trimming rules as any other list file.
  return ReadPlateList(SheetAsCsv(ListSheet(sheets)));
}

}  // namespace vq::list
