/*
 * Decides whether a header cell names the plate column by folding the cell and comparing it whole
 * against a fixed set of names. PlateColumnOf applies that test to a row's cells and gives the
 * first match's index. Folding drops ASCII, no-break and ideographic spaces, maps full-width ASCII
 * forms to ASCII and lowers ASCII letters. A cell that is not UTF-8 folds to empty and so matches
 * none of the names.
 */
#include "list_engine/input/roster_header.h"

#include <algorithm>
#include <array>

#include "list_engine/input/utf8_check.h"

namespace vq::list {
namespace {

constexpr std::array<std::string_view, 6> kPlateColumnNames = {"车牌号", "车牌号码", "号牌号码",
                                                               "车牌",   "号牌",     "plate"};

bool IsSpaceCodePoint(char32_t point) {
  return point == U' ' || point == U'\t' || point == U'\u00A0' || point == U'\u3000';
}

// The cell as compared: no spaces, full-width ASCII forms (U+FF01..U+FF5E) as ASCII, ASCII
// letters in lower case; empty when the cell is not UTF-8.
std::string Folded(std::string_view cell) {
  std::string folded;
  while (!cell.empty()) {
    const Utf8Step step = NextUtf8Char(cell);
    if (!step.valid) return {};
    const std::size_t length = step.length;
    char32_t point = step.code_point;
    // Full-width forms sit 0xFEE0 above their ASCII counterparts: U+FF30 becomes U+0050 ('P'),
    // which is then lowered to 'p' below.
    if (point >= U'\uFF01' && point <= U'\uFF5E') point -= 0xFEE0;
    if (point < 0x80) {
      if (!IsSpaceCodePoint(point)) {
        auto c = static_cast<char>(point);
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        folded.push_back(c);
      }
    } else if (!IsSpaceCodePoint(point)) {
      // Non-ASCII characters are kept as their own bytes, so Chinese names compare byte for byte
      // with the table's UTF-8 entries.
      folded.append(cell.substr(0, length));
    }
    cell.remove_prefix(length);
  }
  return folded;
}

}  // namespace

bool NamesPlateColumn(std::string_view cell_utf8) {
  const std::string folded = Folded(cell_utf8);
  // Only an exact match counts: "车牌号码" matches its own entry, not the shorter "车牌" it begins with.
  return std::find(kPlateColumnNames.begin(), kPlateColumnNames.end(), folded) !=
         kPlateColumnNames.end();
}

std::optional<std::size_t> PlateColumnOf(const std::vector<std::string>& cells_utf8) {
  const auto found = std::find_if(cells_utf8.begin(), cells_utf8.end(),
                                  [](const std::string& cell) { return NamesPlateColumn(cell); });
  if (found == cells_utf8.end()) return std::nullopt;
  return static_cast<std::size_t>(found - cells_utf8.begin());
}

}  // namespace vq::list
