#include "list_engine/input/province_characters.h"

#include <array>
#include <string>

#include "query/provinces.h"
#include "text/gbk_utf8.h"

namespace vq::list {
namespace {

using Abbreviations = std::array<std::string, kProvinceCount>;

// The table's abbreviations, compared whole here: ProvinceIndexOf searches the table's text,
// where the second byte of one abbreviation and the first of the next also make a match.
const Abbreviations& GbkAbbreviations() {
  static const Abbreviations table = [] {
    Abbreviations made;
    for (int row = 0; row < kProvinceCount; ++row) {
      made[static_cast<std::size_t>(row)] = std::string(ProvinceAbbreviation(row).View());
    }
    return made;
  }();
  return table;
}

const Abbreviations& Utf8Abbreviations() {
  static const Abbreviations table = [] {
    Abbreviations made;
    for (int row = 0; row < kProvinceCount; ++row) {
      made[static_cast<std::size_t>(row)] = GbkToUtf8(ProvinceAbbreviation(row));
    }
    return made;
  }();
  return table;
}

std::int32_t RowAtStart(const Abbreviations& table, std::string_view text) {
  for (std::size_t row = 0; row < table.size(); ++row) {
    if (text.starts_with(table[row])) return static_cast<std::int32_t>(row);
  }
  return -1;
}

}  // namespace

std::int32_t ProvinceAtStartOfGbk(std::string_view gbk) {
  return RowAtStart(GbkAbbreviations(), gbk);
}

std::int32_t ProvinceAtStartOfUtf8(std::string_view utf8) {
  return RowAtStart(Utf8Abbreviations(), utf8);
}

}  // namespace vq::list
