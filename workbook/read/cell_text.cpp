/*
 * Turns one raw cell into the text a spreadsheet shows. CellText chooses by the type attribute:
 * shared strings come from context.shared_strings by index, booleans become TRUE or FALSE, and ISO
 * dates are trimmed. Anything else is read as a number. That number is shown as a date when
 * context.date_styles flags the cell's style and DateText accepts the serial, and in General form
 * otherwise.
 */
#include "workbook/read/cell_text.h"

#include <charconv>
#include <cstdint>

#include "workbook/read/date_text.h"
#include "workbook/read/number_text.h"

namespace vq::workbook {

namespace {

std::optional<std::string> SharedString(std::string_view index_text, const CellContext& context) {
  std::size_t index = 0;
  const char* end = index_text.data() + index_text.size();
  const auto [stop, error] = std::from_chars(index_text.data(), end, index);
  // The index must be all digits and inside the list; "3" on a list of three strings gives
  // nullopt.
  if (index_text.empty() || error != std::errc() || stop != end ||
      index >= context.shared_strings.size()) {
    return std::nullopt;
  }
  return context.shared_strings[index];
}

std::string NumberText(const RawCell& cell, const CellContext& context) {
  const std::optional<double> number = ParseCellNumber(cell.value);
  if (!number) return std::string(cell.value);  // not a number: shown as written
  // A style index past the end of date_styles is treated as not a date.
  const bool date_style =
      cell.style < context.date_styles.size() && context.date_styles[cell.style];
  if (date_style) {
    // A serial that DateText refuses, such as a negative one, falls through to the General number.
    if (std::optional<std::string> date = DateText(*number, context.date1904)) return *date;
  }
  return GeneralNumberText(*number);
}

// An ISO 8601 date cell ("2024-03-01T08:30:00"): its date, and its time to the minute unless
// midnight.
std::string IsoDateText(std::string_view value) {
  const std::size_t t = value.find('T');
  if (t == std::string_view::npos) return std::string(value);
  // Five characters, HH:MM. "2024-03-01T08:30:00" gives "2024-03-01 08:30", and
  // "2024-03-01T00:00:00Z" gives "2024-03-01"; seconds are always dropped.
  const std::string_view time = value.substr(t + 1, 5);
  if (time == "00:00" && value.substr(t + 6).find_first_not_of(":0.Z") == std::string_view::npos) {
    return std::string(value.substr(0, t));
  }
  return std::string(value.substr(0, t)) + " " + std::string(time);
}

}  // namespace

std::optional<std::string> CellText(const RawCell& cell, const CellContext& context) {
  // Checked before the empty-value test, since an inline string carries its text in <is> and not
  // in <v>.
  if (cell.type == "inlineStr") return std::string(cell.inline_text);
  // An empty value gives an empty text, whatever the type.
  if (cell.value.empty()) return std::string();
  if (cell.type == "s") return SharedString(cell.value, context);
  if (cell.type == "b") {
    if (cell.value == "1") return std::string("TRUE");
    if (cell.value == "0") return std::string("FALSE");
    return std::string(cell.value);
  }
  if (cell.type == "d") return IsoDateText(cell.value);
  if (cell.type == "str" || cell.type == "e") return std::string(cell.value);
  // Type "n", no type and any unlisted type are read as a number.
  return NumberText(cell, context);
}

}  // namespace vq::workbook
