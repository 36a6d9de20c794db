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
inline constexpr std::uint64_t kUnpackedPartByteLimit = std::uint64_t{64} * 1024 * 1024;
// All parts unpacked for one workbook together (sheets may share one part, so each counts again).
inline constexpr std::uint64_t kUnpackedTotalByteLimit = std::uint64_t{256} * 1024 * 1024;
// Cells kept over all sheets, the empty ones before a row's last cell with text included; a
// sharedStrings part may not list more strings than this either.
inline constexpr std::uint64_t kKeptCellLimit = 1'000'000u;
// The bytes of text in the cells kept over all sheets.
inline constexpr std::uint64_t kKeptTextByteLimit = std::uint64_t{64} * 1024 * 1024;

// Sheets in one workbook; a workbook that lists more is refused.
inline constexpr std::size_t kSheetLimit = 4096;

// The limits of one reading; the defaults are the constants above (tests use smaller ones).
struct ReadLimits {
  std::uint64_t unpacked_part_bytes = kUnpackedPartByteLimit;
  std::uint64_t unpacked_total_bytes = kUnpackedTotalByteLimit;
  std::uint64_t kept_cells = kKeptCellLimit;
  std::uint64_t kept_text_bytes = kKeptTextByteLimit;
};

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
  kTooLarge,     // a part unpacks past its limit, or too many sheets, cells or bytes of text
  kDamaged,      // a zip or XML that cannot be read, or a workbook with no sheet
};

// Whether bytes start as a workbook (a zip or an OLE compound file) rather than a text list.
[[nodiscard]] bool LooksLikeWorkbook(std::string_view bytes);

// Every sheet in tab order, or why there are none.
[[nodiscard]] std::variant<std::vector<Sheet>, WorkbookProblem> ReadWorkbook(
    std::string_view bytes);
[[nodiscard]] std::variant<std::vector<Sheet>, WorkbookProblem> ReadWorkbook(
    std::string_view bytes, const ReadLimits& limits);

}  // namespace vq::workbook
