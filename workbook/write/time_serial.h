// A date and time as the spreadsheet stores it: days since its epoch, the time of day as the
// fraction (the 1900 date system).
#pragma once

#include <optional>

#include "workbook/write/workbook_writer.h"

namespace vq::workbook::writing {

// The serial number of `time`, which counts 1900-02-29 as the spreadsheet does (1900-01-01 is 1,
// 1900-03-01 is 61); nothing for a time that is not on the calendar or falls outside the years
// 1900..9999 the spreadsheet shows.
[[nodiscard]] std::optional<double> TimeSerial(const CivilTime& time);

}  // namespace vq::workbook::writing
