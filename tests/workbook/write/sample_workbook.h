// The two sheets the spreadsheet programs read back (xlsx_readback.py knows the same cells).
#pragma once

#include <string>
#include <vector>

#include "workbook/write/workbook_writer.h"

namespace vq::workbook::test {

[[nodiscard]] std::vector<OutSheet> SampleSheets();

// Cells of each kind, for the tests' own sheets.
[[nodiscard]] OutCell Text(std::string text, bool marked = false);
[[nodiscard]] OutCell Number(double number, bool marked = false);
[[nodiscard]] OutCell Time(CivilTime time, bool marked = false);

}  // namespace vq::workbook::test
