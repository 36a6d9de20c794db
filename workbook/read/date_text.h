// A date cell's serial number as text: "YYYY-MM-DD", "YYYY-MM-DD HH:MM" when it has a time of
// day (":SS" too when the seconds are not zero), "HH:MM" for a time without a day.
#pragma once

#include <optional>
#include <string>

namespace vq::workbook {

// nullopt for a serial outside 0 to 9999-12-31, which a spreadsheet cannot show as a date.
// 1900 system: serial 1 is 1900-01-01 and 60 the 1900-02-29 that Lotus counted and Excel keeps;
// 1904 system (date1904): serial 0 is 1904-01-01.
[[nodiscard]] std::optional<std::string> DateText(double serial, bool date1904);

}  // namespace vq::workbook
