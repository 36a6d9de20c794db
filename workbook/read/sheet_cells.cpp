/*
 * Reads one worksheet's cells into rows of texts. SheetReader pulls the XML once, with flags
 * tracking whether it is inside sheetData, a row, a cell and a <v>. A cell's type, style, value
 * and inline text are gathered between its start and its end. KeepCell then turns them into text
 * through CellText and charges the KeptBudget shared with the caller. Rows with no kept text are
 * dropped.
 */
#include "workbook/read/sheet_cells.h"

#include <charconv>
#include <optional>

#include "workbook/read/cell_text.h"
#include "workbook/read/rich_text.h"
#include "workbook/read/xml_pull.h"

namespace vq::workbook {

namespace {

constexpr std::int64_t kRowLimit = 1'048'576;  // a sheet's last row
constexpr std::size_t kColumnLimit = 16'384;   // a sheet's last column, XFD

template <typename Number>
std::optional<Number> ParseWhole(std::string_view text) {
  Number value = 0;
  const char* end = text.data() + text.size();
  const auto [stop, error] = std::from_chars(text.data(), end, value);
  if (text.empty() || error != std::errc() || stop != end) return std::nullopt;
  return value;
}

// The 0-based column of a cell reference such as "C5" or "AB12".
std::optional<std::size_t> ReferenceColumn(std::string_view reference) {
  std::size_t column = 0;
  std::size_t letters = 0;
  // Reads up to four uppercase letters: "AB12" gives 1 * 26 + 2 = 28, returned as the 0-based 27.
  for (; letters < reference.size() && letters < 4; ++letters) {
    const char c = reference[letters];
    if (c < 'A' || c > 'Z') break;
    column = column * 26 + static_cast<std::size_t>(c - 'A' + 1);
  }
  // Lowercase or missing letters give nullopt, as does a column past 16384 (XFD), such as AAAA at
  // 18279.
  if (letters == 0 || column > kColumnLimit) return std::nullopt;
  // Whatever follows the letters must be a whole number.
  if (!ParseWhole<std::int64_t>(reference.substr(letters))) return std::nullopt;
  return column - 1;
}

// One sheet's reading: the row and the cell being read, and the rows kept so far.
class SheetReader {
 public:
  SheetReader(std::string_view xml, const CellContext& context, KeptBudget& budget)
      : pull_(xml), context_(context), budget_(budget) {}

  Outcome<std::vector<SheetRow>> Read() {
    for (;;) {
      const XmlEvent event = pull_.Next();
      if (event == XmlEvent::kDone) return std::move(rows_);
      if (event == XmlEvent::kError) return WorkbookProblem::kDamaged;
      std::optional<WorkbookProblem> problem;
      if (event == XmlEvent::kStart) problem = Start();
      if (event == XmlEvent::kEnd) problem = End();
      if (event == XmlEvent::kText && in_value_) value_.append(pull_.Text());
      if (problem) return *problem;
    }
  }

 private:
  std::optional<WorkbookProblem> Start() {
    const std::string_view name = pull_.Name();
    if (name == "sheetData") {
      in_sheet_data_ = true;
    } else if (name == "row" && in_sheet_data_) {
      return StartRow();
    } else if (name == "c" && in_row_) {
      return StartCell();
    } else if (name == "v" && in_cell_) {
      in_value_ = true;
    } else if (name == "is" && in_cell_) {
      // ReadStringItem consumes the <is> through its end, so End never sees it.
      if (!ReadStringItem(pull_, inline_text_)) return WorkbookProblem::kDamaged;
    }
    return std::nullopt;
  }

  std::optional<WorkbookProblem> End() {
    const std::string_view name = pull_.Name();
    if (name == "sheetData") {
      in_sheet_data_ = false;
    } else if (name == "row" && in_row_) {
      in_row_ = false;
      // A row with no kept cells is not stored.
      if (!row_.cells.empty()) rows_.push_back(std::move(row_));
    } else if (name == "c" && in_cell_) {
      in_cell_ = false;
      return KeepCell();
    } else if (name == "v") {
      in_value_ = false;
    }
    return std::nullopt;
  }

  std::optional<WorkbookProblem> StartRow() {
    // A row without r is taken as the one after the last: rows 3 and then one without r give 4.
    std::optional<std::int64_t> number = last_row_ + 1;
    if (const auto written = pull_.Attribute("r")) number = ParseWhole<std::int64_t>(*written);
    // Row numbers must strictly increase and stay within 1048576; a repeated or lower number
    // counts as damage.
    if (!number || *number <= last_row_ || *number > kRowLimit) return WorkbookProblem::kDamaged;
    last_row_ = *number;
    row_ = SheetRow{*number, {}};
    next_column_ = 0;
    in_row_ = true;
    return std::nullopt;
  }

  std::optional<WorkbookProblem> StartCell() {
    // A cell without r takes the column after the row's previous cell, starting at column 0 (A).
    std::optional<std::size_t> column = next_column_;
    if (const auto reference = pull_.Attribute("r")) column = ReferenceColumn(*reference);
    if (!column || *column >= kColumnLimit) return WorkbookProblem::kDamaged;
    column_ = *column;
    next_column_ = column_ + 1;
    type_ = pull_.Attribute("t").value_or("");
    // A missing or unparseable s falls back to style 0.
    style_ = ParseWhole<std::size_t>(pull_.Attribute("s").value_or("0")).value_or(0);
    value_.clear();
    inline_text_.clear();
    in_cell_ = true;
    return std::nullopt;
  }

  std::optional<WorkbookProblem> KeepCell() {
    const RawCell raw{type_, style_, value_, inline_text_};
    std::optional<std::string> text = CellText(raw, context_);
    if (!text) return WorkbookProblem::kDamaged;
    // An empty text, such as a cell with no <v>, is dropped without using any budget.
    if (text->empty()) return std::nullopt;
    // The cell cost is the number of slots the row grows by, gaps included: a row holding 2 slots
    // that is given column 4 grows by 3, and a column already inside the row costs nothing.
    const std::uint64_t added = column_ >= row_.cells.size() ? column_ + 1 - row_.cells.size() : 0;
    // Both checks come before any deduction, so a refused cell leaves the budget as it was.
    if (added > budget_.cells || text->size() > budget_.text_bytes) {
      return WorkbookProblem::kTooLarge;
    }
    budget_.cells -= added;
    budget_.text_bytes -= text->size();
    if (added > 0) row_.cells.resize(column_ + 1);
    row_.cells[column_] = std::move(*text);
    return std::nullopt;
  }

  XmlPull pull_;
  const CellContext& context_;
  // Held by reference, so the deductions stay with the caller and one budget can span several
  // sheets.
  KeptBudget& budget_;
  std::vector<SheetRow> rows_;
  bool in_sheet_data_ = false;
  bool in_row_ = false;
  bool in_cell_ = false;
  bool in_value_ = false;
  // Starts at 0, so a first row without r is row 1.
  std::int64_t last_row_ = 0;
  SheetRow row_;
  std::size_t next_column_ = 0;
  std::size_t column_ = 0;
  std::string type_;
  std::size_t style_ = 0;
  std::string value_;
  std::string inline_text_;
};

}  // namespace

Outcome<std::vector<SheetRow>> ReadSheetRows(std::string_view xml, const CellContext& context,
                                             KeptBudget& budget) {
  return SheetReader(xml, context, budget).Read();
}

}  // namespace vq::workbook
