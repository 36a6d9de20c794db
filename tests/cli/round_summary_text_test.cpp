/*
 * Checks the text a round summary becomes: one summary holding a plate whose count rose, one whose
 * count fell and one with neither check, written with and without terminal colour.
 */
#include "cli/round_summary_text.h"

#include <gtest/gtest.h>

namespace vq::cli {
namespace {

// Add takes the plate, its check this round and its check before, each as Check{count, round}:
// 京A12341 goes from 0 on a to 2 on b, the one "more" and the only plate listed; B goes from 1 to
// 0, the one "fewer"; C, with no check at all, is expected as the one failed.
list::RoundSummary OneOfEach() {
  list::RoundSummary summary;
  summary.Add(
      "\xE4\xBA\xAC"
      "A12341",
      list::Check{2, "b"}, list::Check{0, "a"});
  summary.Add("B", list::Check{0, "b"}, list::Check{1, "a"});
  summary.Add("C", std::nullopt, std::nullopt);
  return summary;
}

TEST(RoundSummaryText, NamesTheCountsAndThePlatesThatGotMore) {
  EXPECT_EQ(RoundSummaryText(OneOfEach(), "R", false),
            "round of R: 1 more violations than at the previous check, 1 fewer, 0 the same, "
            "0 first checks, 1 failed\n"
            "  \xE4\xBA\xAC"
            "A12341: 0 on a, now 2 on b\n");
}

TEST(RoundSummaryText, ColoursOnlyWhenAsked) {
  const std::string coloured = RoundSummaryText(OneOfEach(), "R", true);
  EXPECT_NE(coloured.find("\x1b[31m1 more violations\x1b[0m"), std::string::npos) << coloured;
  EXPECT_NE(coloured.find("\x1b[32m1 fewer\x1b[0m"), std::string::npos) << coloured;
  // Without colour the same summary must carry no escape byte at all.
  EXPECT_EQ(RoundSummaryText(OneOfEach(), "R", false).find('\x1b'), std::string::npos);
  // Nothing to point at, nothing painted.
  EXPECT_EQ(RoundSummaryText({}, "R", true).find('\x1b'), std::string::npos);
}

}  // namespace
}  // namespace vq::cli
