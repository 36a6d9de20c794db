// Times as serial numbers of the 1900 date system, and numbers as <v> holds them.
#include <gtest/gtest.h>

#include <charconv>
#include <limits>
#include <vector>

#include "workbook/write/sheet_part.h"
#include "workbook/write/time_serial.h"

namespace vq::workbook::writing {
namespace {

TEST(TimeSerial, KnownDatesAndTimes) {
  // Expected values worked out apart from this code, as days since 1899-12-30 with Python's
  // datetime (before 1900-03-01 one less, for the 1900-02-29 the spreadsheet counts).
  const std::vector<std::pair<CivilTime, double>> cases{
      {{1900, 1, 1, 0, 0, 0}, 1},
      {{1900, 2, 28, 0, 0, 0}, 59},
      {{1900, 3, 1, 0, 0, 0}, 61},
      {{1900, 3, 1, 12, 0, 0}, 61.5},
      {{2024, 2, 29, 12, 0, 0}, 45351.5},
      {{2026, 12, 13, 6, 30, 0}, 46369.270833333336},
      {{9999, 12, 31, 23, 59, 59}, 2958465.999988426},
  };
  // The comparison is exact, so TimeSerial must round as the reference does. 6:30 adds 0.2708333…
  // of a day, and 9999-12-31 is the last day accepted.
  for (const auto& [time, serial] : cases) {
    EXPECT_EQ(TimeSerial(time), serial) << time.year << "-" << time.month << "-" << time.day;
  }
}

TEST(TimeSerial, OffTheCalendarGivesNothing) {
  // Rejected inputs include years outside 1900 to 9999, months outside 1 to 12, and days the month
  // lacks. 1900-02-29 is rejected too, though serials count it, as are hour 24, minute or second
  // 60, and a negative hour.
  const std::vector<CivilTime> cases{
      {1899, 12, 31, 0, 0, 0}, {10000, 1, 1, 0, 0, 0}, {2026, 0, 1, 0, 0, 0},
      {2026, 13, 1, 0, 0, 0},  {2026, 2, 29, 0, 0, 0}, {1900, 2, 29, 0, 0, 0},
      {2026, 4, 31, 0, 0, 0},  {2026, 1, 0, 0, 0, 0},  {2026, 1, 1, 24, 0, 0},
      {2026, 1, 1, 0, 60, 0},  {2026, 1, 1, 0, 0, 60}, {2026, 1, 1, -1, 0, 0},
  };
  for (const CivilTime& time : cases) {
    EXPECT_FALSE(TimeSerial(time).has_value())
        << time.year << "-" << time.month << "-" << time.day << " " << time.hour << ":"
        << time.minute << ":" << time.second;
  }
}

// The text is the shortest that reads back as the same double: -0.0 loses its sign, and large
// magnitudes take exponent form, such as 1e+20.
TEST(NumberText, ShortestFormThatReadsBackTheSame) {
  const std::vector<std::pair<double, std::string>> cases{
      {3, "3"},
      {-2.5, "-2.5"},
      {0.1, "0.1"},
      {-0.0, "0"},
      {1e20, "1e+20"},
      {12345678.125, "12345678.125"},
      {46369.270833333336, "46369.270833333336"},
  };
  for (const auto& [number, text] : cases) {
    EXPECT_EQ(NumberText(number), text);
  }
  // For values whose text is long or extreme, down to the smallest subnormal, only the round trip
  // through from_chars is checked, not the exact text.
  for (const double number : {1.0 / 3, 2.0 / 3 * 1e-300, std::numeric_limits<double>::max(),
                              std::numeric_limits<double>::denorm_min()}) {
    const std::string text = NumberText(number);
    double back = 0;
    std::from_chars(text.data(), text.data() + text.size(), back);
    EXPECT_EQ(back, number) << text;
  }
}

}  // namespace
}  // namespace vq::workbook::writing
