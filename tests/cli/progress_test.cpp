// The progress line's text at given moments.
#include <chrono>
#include <string>

#include <gtest/gtest.h>

#include "cli/progress.h"

namespace vq::cli {
namespace {

using std::chrono::seconds;

TEST(ProgressLine, ShowsDoneOfAllThePlateTheCountdownAndTheTimeLeft) {
  const Clock::time_point start{};
  Progress progress(10, 2, start);
  EXPECT_EQ(progress.Line(start), "2/10");

  progress.Asking("\xE4\xBA\xAC" "A12345");
  EXPECT_EQ(progress.Line(start), "2/10  \xE4\xBA\xAC" "A12345");

  // One plate in 3 s: the 7 left take about 21 s.
  progress.Settled();
  progress.Asking("\xE4\xBA\xAC" "A12346");
  EXPECT_EQ(progress.Line(start + seconds(3)), "3/10  \xE4\xBA\xAC" "A12346  ~21 s left");

  progress.Waiting(start + seconds(30), true);
  EXPECT_EQ(progress.Line(start + seconds(4)),
            "3/10  \xE4\xBA\xAC" "A12346  rate limit: 26 s  ~28 s left");
  progress.Waiting(start + seconds(10), false);
  EXPECT_EQ(progress.Line(start + seconds(6)),
            "3/10  \xE4\xBA\xAC" "A12346  retry in 4 s  ~42 s left");
  // A wait that is over shows no countdown.
  EXPECT_EQ(progress.Line(start + seconds(10)),
            "3/10  \xE4\xBA\xAC" "A12346  ~70 s left");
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
