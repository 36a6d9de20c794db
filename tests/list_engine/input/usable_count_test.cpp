/*
 * Checks that UsableCount accepts only a plain run of decimal digits, at most nine long and
 * optionally surrounded by spaces or tabs, and gives no count for anything else.
 */
#include "list_engine/input/usable_count.h"

#include <optional>
#include <string>

#include <gtest/gtest.h>

namespace vq::list {
namespace {

TEST(UsableCount, OnlyAPlainDecimalNumberIsACount) {
  struct Case {
    const char* name;
    std::string shown;
    std::optional<std::int64_t> count;
  };
  // The ten-digit 1000000000 fails while 999999999 passes, so a count stays below one billion; a
  // line break, even a trailing one, does not count as surrounding space.
  const Case cases[] = {
      {"digits", "3", 3},
      {"zero", "0", 0},
      {"spaces and tabs around", " \t12 ", 12},
      {"leading zeros", "007", 7},
      {"nine digits", "999999999", 999999999},
      {"ten digits", "1000000000", std::nullopt},
      {"thirty digits", std::string(30, '9'), std::nullopt},
      {"empty", "", std::nullopt},
      {"spaces alone", "   ", std::nullopt},
      {"a word", "three", std::nullopt},
      {"an escape sequence", "3\x1b]0;PWNED\x07\x1b[2J", std::nullopt},
      {"a formula", "=HYPERLINK(\"http://x.example/\")", std::nullopt},
      {"a sum", "-2+3", std::nullopt},
      {"a sign", "+3", std::nullopt},
      {"an at sign", "@SUM(1)", std::nullopt},
      {"a line break inside", "1\n2", std::nullopt},
      {"a line break after", "2\n", std::nullopt},
      {"a space inside", "1 2", std::nullopt},
      {"full-width digits", "\xA3\xB3", std::nullopt},
      {"a decimal point", "1.5", std::nullopt},
  };
  for (const Case& c : cases) {
    // The trace names the failing case, since one test loops over every row.
    SCOPED_TRACE(c.name);
    EXPECT_EQ(UsableCount(c.shown), c.count);
  }
}

}  // namespace
}  // namespace vq::list
