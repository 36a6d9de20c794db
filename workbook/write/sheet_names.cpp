/*
 * Makes each sheet name acceptable and distinct. Each name is cleaned, stripped of forbidden
 * characters and cut to the limit, then compared with the names already taken by a case-folded
 * UTF-32 key; a clash gets a numbered suffix.
 */
#include "workbook/write/sheet_names.h"

#include <cstdint>
#include <set>
#include <string_view>

#include "text/utf8_validity.h"
#include "workbook/write/xml_text.h"

namespace vq::workbook::writing {
namespace {

constexpr std::string_view kForbidden = "[]:*?/\\";

std::string DropForbidden(const std::string& clean) {
  std::string kept;
  for (const char c : clean) {
    // Bytes are compared unsigned, so the bytes of multibyte UTF-8 characters, all 0x80 or above,
    // are kept.
    if (static_cast<unsigned char>(c) >= 0x20 && kForbidden.find(c) == std::string_view::npos) {
      kept += c;
    }
  }
  // A name made only of apostrophes comes back empty and is then replaced by "Sheet<position>".
  const std::size_t first = kept.find_first_not_of('\'');
  if (first == std::string::npos) {
    return {};
  }
  return kept.substr(first, kept.find_last_not_of('\'') - first + 1);
}

// Upper case to lower case in the alphabets whose case the spreadsheet ignores in sheet names:
// Latin (ASCII and Latin-1), Greek and Cyrillic.
char32_t FoldCase(char32_t c) {
  const bool latin = (c >= U'A' && c <= U'Z') || (c >= 0xC0 && c <= 0xDE && c != 0xD7);
  const bool greek = c >= 0x391 && c <= 0x3A9;
  const bool cyrillic = c >= 0x410 && c <= 0x42F;
  if (latin || greek || cyrillic) {
    return c + 0x20;
  }
  // Moves 0x400..0x40F up to 0x450..0x45F.
  if (c >= 0x400 && c <= 0x40F) {
    return c + 0x50;
  }
  return c;
}

std::u32string FoldedKey(std::string_view name) {
  std::u32string key;
  for (std::size_t at = 0; at < name.size();) {
    const Utf8Step step = NextUtf8Char(name, at);
    key += FoldCase(step.code_point);
    at += step.length;
  }
  return key;
}

}  // namespace

std::vector<std::string> CleanSheetNames(const std::vector<std::string>& names) {
  std::set<std::u32string> taken{FoldedKey("History")};
  std::vector<std::string> cleaned;
  cleaned.reserve(names.size());
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Cut to the limit only after dropping, so removed characters do not use up the 31.
    std::string base = CleanText(DropForbidden(CleanText(names[i], SIZE_MAX)), kSheetNameLimit);
    if (base.empty()) {
      base = "Sheet" + std::to_string(i + 1);
    }
    std::string name = base;
    for (std::size_t copy = 2; taken.contains(FoldedKey(name)); ++copy) {
      const std::string suffix = " (" + std::to_string(copy) + ")";
      // The base is shortened to leave room for the suffix: a 31-character base clashing once
      // keeps 27 characters plus " (2)".
      name = CleanText(base, kSheetNameLimit - suffix.size()) + suffix;
    }
    taken.insert(FoldedKey(name));
    cleaned.push_back(std::move(name));
  }
  return cleaned;
}

}  // namespace vq::workbook::writing
