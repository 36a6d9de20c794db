/*
 * Formats spreadsheet date serials as text. DateText rounds the serial to whole seconds and splits
 * it into a day and a time of day. SerialDate maps the day onto a civil date through FromDays,
 * which counts from 1970-01-01. Before that count, it deals with the 1900 system's phantom leap
 * day and its day zero.
 */
#include "workbook/read/date_text.h"

#include <cmath>
#include <cstdint>

namespace vq::workbook {

namespace {

constexpr std::int64_t kSecondsPerDay = 86400;
constexpr double kLastSerial1900 = 2958465;  // 9999-12-31
// The same last day, 9999-12-31, counted from the later 1904 day 0.
constexpr double kLastSerial1904 = kLastSerial1900 - 1462;
constexpr std::int64_t kLeapDaySerial = 60;  // 1900-02-29, a day that never was
// Days from 1970-01-01 back to each system's day 0 (1899-12-30 once past the leap day, 1904-01-01).
constexpr std::int64_t kEpoch1900 = -25569;
constexpr std::int64_t kEpoch1904 = -24107;

struct CivilDate {
  std::int64_t year;
  int month;
  int day;
};

// The proleptic Gregorian date of a day counted from 1970-01-01 (Howard Hinnant's algorithm).
CivilDate FromDays(std::int64_t days) {
  days += 719468;
  // Days fall into 400-year cycles of 146097 days; the subtraction makes the division round down
  // for negative counts.
  const std::int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const std::int64_t day_of_era = days - era * 146097;
  const std::int64_t year_of_era =
      (day_of_era - day_of_era / 1460 + day_of_era / 36524 - day_of_era / 146096) / 365;
  const std::int64_t day_of_year =
      day_of_era - (365 * year_of_era + year_of_era / 4 - year_of_era / 100);
  const std::int64_t shifted_month = (5 * day_of_year + 2) / 153;
  const auto day = static_cast<int>(day_of_year - (153 * shifted_month + 2) / 5 + 1);
  const auto month = static_cast<int>(shifted_month < 10 ? shifted_month + 3 : shifted_month - 9);
  return {year_of_era + era * 400 + (month <= 2 ? 1 : 0), month, day};
}

CivilDate SerialDate(std::int64_t day_serial, bool date1904) {
  if (date1904) return FromDays(day_serial + kEpoch1904);
  // Traced: serial 1 gives 1 - 25569 + 1 days from 1970, which is 1900-01-01; serial 61 gives 61 -
  // 25569 days, which is 1900-03-01, the day after the phantom 60.
  if (day_serial == kLeapDaySerial) return {1900, 2, 29};
  if (day_serial == 0) return {1900, 1, 0};  // as Excel shows serial 0
  // Before the phantom leap day a serial is one day later than the count past it says.
  return FromDays(day_serial + kEpoch1900 + (day_serial < kLeapDaySerial ? 1 : 0));
}

std::string Padded(std::int64_t value, std::size_t width) {
  std::string text = std::to_string(value);
  // Zero-padded to width; years run at most to 9999, so four digits hold them.
  if (text.size() < width) text.insert(0, width - text.size(), '0');
  return text;
}

}  // namespace

std::optional<std::string> DateText(double serial, bool date1904) {
  // The test !(serial >= 0) also rejects NaN. The upper test stops only at the day after the last,
  // so any time on 9999-12-31 passes.
  if (!(serial >= 0) || serial >= (date1904 ? kLastSerial1904 : kLastSerial1900) + 1) {
    return std::nullopt;
  }
  // Rounds to the nearest second: 1.25 gives 108000 seconds, which is day 1 at second 21600, shown
  // as "1900-01-01 06:00".
  const auto seconds = static_cast<std::int64_t>(std::llround(serial * kSecondsPerDay));
  const std::int64_t day_serial = seconds / kSecondsPerDay;
  const std::int64_t second_of_day = seconds % kSecondsPerDay;
  const auto hour = static_cast<int>(second_of_day / 3600);
  const auto minute = static_cast<int>(second_of_day / 60 % 60);
  const auto second = static_cast<int>(second_of_day % 60);

  std::string text;
  // A serial below 1 with a time, such as 0.5, gives only "12:00"; a bare 0 still gets its date.
  if (day_serial > 0 || second_of_day == 0) {
    const CivilDate date = SerialDate(day_serial, date1904);
    text = Padded(date.year, 4) + "-" + Padded(date.month, 2) + "-" + Padded(date.day, 2);
    if (second_of_day != 0) text += " ";
  }
  if (second_of_day != 0) {
    text += Padded(hour, 2) + ":" + Padded(minute, 2);
    // Seconds are shown only when they are not zero, so 0.75 gives "18:00".
    if (second != 0) text += ":" + Padded(second, 2);
  }
  return text;
}

}  // namespace vq::workbook
