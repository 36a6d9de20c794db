#include "workbook/write/column_widths.h"

#include <algorithm>
#include <array>

#include "text/utf8_validity.h"

namespace vq::workbook::writing {
namespace {

struct Range {
  char32_t first;
  char32_t last;
};

// The blocks East Asian Width marks Wide or Fullwidth that text in a workbook meets.
constexpr std::array<Range, 14> kWideRanges{{
    {0x1100, 0x115F},    // Hangul Jamo leading consonants
    {0x2E80, 0x303E},    // CJK radicals, symbols and punctuation
    {0x3041, 0x33FF},    // kana, bopomofo, CJK compatibility
    {0x3400, 0x4DBF},    // CJK extension A
    {0x4E00, 0x9FFF},    // CJK unified ideographs
    {0xA000, 0xA4CF},    // Yi
    {0xAC00, 0xD7A3},    // Hangul syllables
    {0xF900, 0xFAFF},    // CJK compatibility ideographs
    {0xFE30, 0xFE4F},    // CJK compatibility forms
    {0xFF00, 0xFF60},    // full-width forms
    {0xFFE0, 0xFFE6},    // full-width signs
    {0x1F300, 0x1F64F},  // pictographs and emoticons
    {0x1F900, 0x1F9FF},  // supplemental pictographs
    {0x20000, 0x3FFFD},  // CJK extensions B and beyond
}};

bool IsWide(char32_t c) {
  return std::any_of(kWideRanges.begin(), kWideRanges.end(),
                     [c](const Range& range) { return c >= range.first && c <= range.last; });
}

// The filter button's room and a margin either side.
constexpr double kPadding = 4;

}  // namespace

std::size_t DisplayColumns(std::string_view text) {
  std::size_t columns = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = NextUtf8Char(text, at);
    columns += IsWide(step.code_point) ? 2 : 1;
    at += step.length;
  }
  return columns;
}

double ColumnWidth(std::size_t widest_columns) {
  // Compared before the sum, so a huge count cannot lose its order in a double.
  if (widest_columns >= static_cast<std::size_t>(kWidestColumn)) {
    return kWidestColumn;
  }
  return std::clamp(static_cast<double>(widest_columns) + kPadding, kNarrowestColumn,
                    kWidestColumn);
}

}  // namespace vq::workbook::writing
