#include "workbook/write/time_serial.h"

namespace vq::workbook::writing {
namespace {

bool IsLeapYear(int year) {
  return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
}

int DaysInMonth(int year, int month) {
  constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return month == 2 && IsLeapYear(year) ? 29 : kDays[month - 1];
}

bool IsOnCalendar(const CivilTime& time) {
  return time.year >= 1900 && time.year <= 9999 && time.month >= 1 && time.month <= 12 &&
         time.day >= 1 && time.day <= DaysInMonth(time.year, time.month) && time.hour >= 0 &&
         time.hour <= 23 && time.minute >= 0 && time.minute <= 59 && time.second >= 0 &&
         time.second <= 59;
}

// Days since 1970-01-01 of a proleptic Gregorian date (the era-based count of civil dates).
long DaysFromCivil(int year, int month, int day) {
  const int y = month <= 2 ? year - 1 : year;
  const int era = y / 400;  // the years here are positive
  const int year_of_era = y - era * 400;
  const int day_of_year = (153 * (month > 2 ? month - 3 : month + 9) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return static_cast<long>(era) * 146097 + day_of_era - 719468;
}

}  // namespace

std::optional<double> TimeSerial(const CivilTime& time) {
  if (!IsOnCalendar(time)) {
    return std::nullopt;
  }
  // From 1899-12-30, the days are right from 1900-03-01 on; before it the spreadsheet's count
  // lacks the 1900-02-29 it believes in, so those days start from 1899-12-31.
  constexpr long kFirstTrueSerial = 61;
  long days = DaysFromCivil(time.year, time.month, time.day) - DaysFromCivil(1899, 12, 30);
  if (days < kFirstTrueSerial) {
    days -= 1;
  }
  constexpr double kSecondsPerDay = 86400;
  const int seconds = time.hour * 3600 + time.minute * 60 + time.second;
  return static_cast<double>(days) + seconds / kSecondsPerDay;
}

}  // namespace vq::workbook::writing
