/*
 * Decides, for each cellXfs entry of a styles part, whether its number format shows a date or a
 * time. ReadDateStyles pulls the XML once. Each numFmt's id and code go into a map, judged by
 * IsDateFormatCode. Each xf inside cellXfs looks its numFmtId up in that map and falls back to
 * IsBuiltInDateFormat when the id is not there. So a custom numFmt counts only when it comes
 * before the xf that uses it, and the flags stay in cellXfs order, ready for a cell's "s" index.
 */
#include "workbook/read/cell_styles.h"

#include <charconv>
#include <map>
#include <optional>

#include "workbook/read/xml_pull.h"

namespace vq::workbook {

namespace {

// The whole text must be a number: "14" gives 14, while "14x", "" or a missing attribute give
// nullopt.
std::optional<long> ParseId(std::optional<std::string_view> text) {
  if (!text) return std::nullopt;
  long id = 0;
  const char* end = text->data() + text->size();
  const auto [stop, error] = std::from_chars(text->data(), end, id);
  if (error != std::errc() || stop != end) return std::nullopt;
  return id;
}

}  // namespace

bool IsBuiltInDateFormat(long id) {
  return (id >= 14 && id <= 22) || (id >= 45 && id <= 47) || (id >= 27 && id <= 36) ||
         (id >= 50 && id <= 58);
}

bool IsDateFormatCode(std::string_view code) {
  for (std::size_t i = 0; i < code.size(); ++i) {
    switch (code[i]) {
      // Quoted literal text is skipped up to its closing quote, so a d between quotes does not
      // count; an unclosed quote ends the scan as not a date.
      case '"': {
        const std::size_t close = code.find('"', i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      // Bracketed parts such as [Red] are skipped, so their letters do not count; an unclosed
      // bracket ends the scan as not a date.
      case '[': {
        const std::size_t close = code.find(']', i + 1);
        if (close == std::string_view::npos) return false;
        i = close;
        break;
      }
      case '\\':  // the next character taken literally
      case '_':   // a space as wide as the next character
      case '*':   // the next character repeated to fill
        // Steps over the character these act on, so a letter after \, _ or * is not taken as a
        // date code.
        ++i;
        break;
      case 'y':
      case 'Y':
      case 'm':
      case 'M':
      case 'd':
      case 'D':
      case 'h':
      case 'H':
        return true;
      default:
        break;
    }
  }
  return false;
}

Outcome<std::vector<bool>> ReadDateStyles(std::string_view xml) {
  XmlPull pull(xml);
  // Keyed by numFmtId; emplace keeps the first code when an id repeats.
  std::map<long, bool> custom_is_date;
  std::vector<bool> date_styles;
  // xf elements outside cellXfs are not counted, so each flag's position matches a cellXfs index.
  bool in_cell_xfs = false;
  for (;;) {
    const XmlEvent event = pull.Next();
    if (event == XmlEvent::kDone) return date_styles;
    if (event == XmlEvent::kError) return WorkbookProblem::kDamaged;
    if (event == XmlEvent::kEnd && pull.Name() == "cellXfs") in_cell_xfs = false;
    if (event != XmlEvent::kStart) continue;
    if (pull.Name() == "cellXfs") {
      in_cell_xfs = true;
    } else if (pull.Name() == "numFmt") {
      const std::optional<long> id = ParseId(pull.Attribute("numFmtId"));
      const std::optional<std::string_view> code = pull.Attribute("formatCode");
      if (id && code) custom_is_date.emplace(*id, IsDateFormatCode(*code));
    } else if (pull.Name() == "xf" && in_cell_xfs) {
      // An xf without a usable numFmtId counts as id 0, which is not in any built-in date range.
      const long id = ParseId(pull.Attribute("numFmtId")).value_or(0);
      const auto custom = custom_is_date.find(id);
      date_styles.push_back(custom != custom_is_date.end() ? custom->second
                                                           : IsBuiltInDateFormat(id));
    }
  }
}

}  // namespace vq::workbook
