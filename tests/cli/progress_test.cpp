// The progress line's text at given moments.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "cli/progress.h"
#include "tests/support/utf8.h"

namespace vq::cli {
namespace {

using std::chrono::seconds;

TEST(ProgressLine, ShowsDoneOfAllThePlateTheCountdownAndTheTimeLeft) {
  const std::string plate = std::string(test::Utf8(u8"京A12346"));
  const Clock::time_point start{};
  Progress progress(10, 2, start);
  EXPECT_EQ(progress.Line(start), "2/10");

  progress.Asking(plate);
  EXPECT_EQ(progress.Line(start), "2/10  " + plate);

  // One plate in 3 s: the 7 left take about 21 s.
  progress.Settled();
  EXPECT_EQ(progress.Line(start + seconds(3)), "3/10  " + plate + "  ~21 s left");

  progress.Waiting(start + seconds(30), true);
  EXPECT_EQ(progress.Line(start + seconds(4)), "3/10  " + plate + "  rate limit: 26 s  ~28 s left");
  progress.Waiting(start + seconds(10), false);
  EXPECT_EQ(progress.Line(start + seconds(6)), "3/10  " + plate + "  retry in 4 s  ~42 s left");
  // A wait that is over shows no countdown.
  EXPECT_EQ(progress.Line(start + seconds(10)), "3/10  " + plate + "  ~70 s left");
}

TEST(ProgressLine, LongRunsCountInMinutesAndHours) {
  const Clock::time_point start{};
  Progress progress(1000, 0, start);
  progress.Settled();
  EXPECT_EQ(progress.Line(start + seconds(10)), "1/1000  ~2 h 47 min left");
  Progress shorter(40, 0, start);
  shorter.Settled();
  EXPECT_EQ(shorter.Line(start + seconds(5)), "1/40  ~4 min left");
}

}  // namespace
}  // namespace vq::cli
