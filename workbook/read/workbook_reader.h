// The cells of an .xlsx workbook as a spreadsheet program shows them, read from its bytes alone.
//
// Reading is bounded: the file, each part it unpacks to and the cells kept have limits, checked as
// the bytes come, so a zip bomb or a sheet of millions of cells is refused, never held whole.
// Holds no state; any thread.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace vq::workbook {

// An unpacked part (a sheet, the shared strings) larger than this is refused.
inline constexpr std::uint64_t kUnpackedPartByteLimit = 64u * 1024u * 1024u;

// One row that holds at least one cell with text.
struct SheetRow {
  std::int64_t number = 0;         // 1-based, as the sheet numbers it
  std::vector<std::string> cells;  // by column from A; UTF-8 as shown; "" for an empty cell
};

struct Sheet {
  std::string name;            // UTF-8, as on its tab
  std::vector<SheetRow> rows;  // in row order
};

// Why a file gives no sheets.
enum class WorkbookProblem {
  kNotWorkbook,  // neither a zip nor an OLE compound file
  kEncrypted,    // an OLE compound file holding an encrypted (password-protected) workbook
  kOldBinary,    // an OLE compound file: an old binary .xls
  kTooLarge,     // a part unpacks to more than kUnpackedPartByteLimit, or too many cells
  kDamaged,      // a zip or XML that cannot be read, or a workbook with no sheet
};

// Whether bytes start as a workbook (a zip or an OLE compound file) rather than a text list.
[[nodiscard]] bool LooksLikeWorkbook(std::string_view bytes);

// Every sheet in tab order, or why there are none.
[[nodiscard]] std::variant<std::vector<Sheet>, WorkbookProblem> ReadWorkbook(
    std::string_view bytes);

}  // namespace vq::workbook
