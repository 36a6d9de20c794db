// The text of a string item as a spreadsheet shows it: a shared string's <si> or an inline
// string's <is>.
#pragma once

#include <string>
#include <string_view>

#include "workbook/read/xml_pull.h"

namespace vq::workbook {

// Reads the string item whose start was just read, through its end: its <t> texts, those of rich
// text runs included and phonetic runs (<rPh>) left out, with Excel's _xHHHH_ escapes decoded.
// False when the XML breaks.
bool ReadStringItem(XmlPull& xml, std::string& out);

// Excel's escapes of characters XML cannot carry: "_x000D_" is a carriage return and "_x005F_" a
// "_" taken literally; UTF-16 surrogate pairs are joined. An escape of no character stays as is.
[[nodiscard]] std::string DecodeExcelEscapes(std::string_view text);

}  // namespace vq::workbook
