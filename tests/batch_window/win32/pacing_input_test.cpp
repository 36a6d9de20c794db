// What the pacing boxes' text gives a run: numbers within their range, the default for anything
// else; and the box showing what a run takes once the user leaves it.
#include "batch_window/win32/pacing_input.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/batch_window/win32/batch_window_driver.h"
#include "tests/support/test_files.h"

namespace vq::test {
namespace {

using batch::ReadRetries;
using batch::ReadSeconds;
using batch::SecondsText;

// ReadSeconds is called with a default of 7. Text that is a plain decimal with an optional sign
// and surrounding spaces is rounded to the tenth (1.25 becomes 1.3) and clamped to 0 through 3600.
// Exponents, hex, a comma, a full-width digit, a lone sign or point, or overlong text all give the
// default.
TEST(PacingInput, SecondsAreDecimalNumbersWithinTheirRange) {
  struct Case {
    const char* typed;
    double seconds;
  };
  const Case cases[] = {
      {"2", 2},   {"0.5", 0.5},    {" 30 ", 30},      {"+4", 4},
      {"5.", 5},  {".5", 0.5},     {"1.25", 1.3},     {"0", 0},
      {"-3", 0},  {"99999", 3600}, {"3600.04", 3600}, {"", 7},
      {" ", 7},   {"abc", 7},      {"1.2.3", 7},      {"1e3", 7},
      {"inf", 7}, {"nan", 7},      {"0x10", 7},       {"-", 7},
      {".", 7},   {"1,5", 7},      {"２", 7},         {"12345678901234567890123456789012345", 7},
  };
  for (const Case& c : cases) {
    EXPECT_DOUBLE_EQ(ReadSeconds(c.typed, 7), c.seconds) << '"' << c.typed << '"';
  }
}

// Values are clamped to 0 through 10, and a fraction is cut rather than rounded (2.7 gives 2).
// Anything that is not a number gives 3.
TEST(PacingInput, RetriesAreWholeNumbersUpToTen) {
  struct Case {
    const char* typed;
    int retries;
  };
  const Case cases[] = {{"3", 3},   {"0", 0}, {"10", 10}, {"11", 10}, {"-1", 0},
                        {"2.7", 2}, {"", 3},  {"x", 3},   {"1e1", 3}};
  for (const Case& c : cases) EXPECT_EQ(ReadRetries(c.typed), c.retries) << '"' << c.typed << '"';
}

// Values are clamped to 0 through 3600 and shown to one decimal, with no trailing ".0". For
// example, 0.06 shows as "0.1".
TEST(PacingInput, SecondsAreShownToTheTenth) {
  EXPECT_EQ(SecondsText(2), "2");
  EXPECT_EQ(SecondsText(0.5), "0.5");
  EXPECT_EQ(SecondsText(30), "30");
  EXPECT_EQ(SecondsText(0.06), "0.1");
  EXPECT_EQ(SecondsText(-1), "0");
  EXPECT_EQ(SecondsText(1e9), "3600");
}

TEST(PacingBoxes, ShowTheValueARunTakesOnceLeft) {
  Folder folder;
  auto window = OpenWin32BatchWindow({"violation-query-batch"});
  ASSERT_NE(window, nullptr);
  const batch::BatchControls& c = window->Controls();
  struct Case {
    HWND box;
    const wchar_t* typed;
    Text shown;
  };
  const Case cases[] = {{c.pause, L"abc", "2"},    {c.pause, L" 0.25", "0.3"},
                        {c.rate_wait, L"-5", "0"}, {c.rate_wait, L"7200", "3600"},
                        {c.retries, L"", "3"},     {c.retries, L"99", "10"}};
  for (const Case& k : cases) {
    // The box takes focus first, so that moving focus to the table afterwards counts as leaving
    // it.
    SetFocus(k.box);
    SendMessageW(k.box, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(k.typed));
    SetFocus(c.table);
    // Pumping lets the window handle the box's loss of focus and rewrite its text before the text
    // is read.
    PumpBatchPending();
    // The shown values match the rules above. For example, "abc" in the pause box falls back to 2,
    // and " 0.25" rounds to 0.3.
    EXPECT_EQ(ControlText(k.box), k.shown) << GetDlgCtrlID(k.box);
  }
}

}  // namespace
}  // namespace vq::test
