// Text as it may stand in the workbook's XML: valid UTF-8 of characters XML 1.0 allows, and
// escaped where markup would otherwise read it.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace vq::workbook::writing {

// The most characters a cell shows, counted in UTF-16 units as the spreadsheet counts them.
inline constexpr std::size_t kCellTextLimit = 32767;

// `text` with every invalid UTF-8 sequence replaced by U+FFFD, the characters XML 1.0 does not
// allow (controls other than tab, line feed and carriage return; U+FFFE, U+FFFF) dropped, and cut
// after at most `limit` UTF-16 units, at a character's boundary.
[[nodiscard]] std::string CleanText(std::string_view text, std::size_t limit);

// The UTF-16 units `text` takes: the spreadsheet's count of its characters. Invalid UTF-8 counts
// as U+FFFD would.
[[nodiscard]] std::size_t Utf16Length(std::string_view text);

// Escaped for element content and attribute values: & < > " ' and a carriage return (which a
// parser would otherwise turn into a line feed) as references.
[[nodiscard]] std::string EscapeXml(std::string_view clean_text);

// A cell's text for a shared string: the spreadsheet reads "_xHHHH_" as an escaped character, so
// an underscore that would start one is itself escaped (as "_x005F_"), then XML escaping.
[[nodiscard]] std::string EscapeCellText(std::string_view clean_text);

}  // namespace vq::workbook::writing
