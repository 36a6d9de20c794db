// Google Benchmark's console table, and after it each measured benchmark's time per iteration as
// a ratio to its baseline's, measured in the same run.
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

namespace vq::bench {

class RatioReporter : public benchmark::ConsoleReporter {
 public:
  // Processor time is less disturbed on a busy machine; wall time for work that is mostly the
  // file system's or the network's.
  enum class Time { kProcessor, kWall };

  explicit RatioReporter(Time time, OutputOptions options = OO_Defaults)
      : ConsoleReporter(options), time_(time) {}

  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type == Run::RT_Iteration && run.iterations > 0) {
        const double seconds =
            time_ == Time::kProcessor ? run.cpu_accumulated_time : run.real_accumulated_time;
        seconds_per_iteration_[run.benchmark_name()] =
            seconds / static_cast<double>(run.iterations);
      }
    }
  }

  // "measured / baseline = 0.52x"; nothing when either did not run.
  void PrintRatio(const std::string& measured, const std::string& baseline) const {
    const auto m = seconds_per_iteration_.find(measured);
    const auto b = seconds_per_iteration_.find(baseline);
    if (m == seconds_per_iteration_.end() || b == seconds_per_iteration_.end()) return;
    const double ratio = m->second / b->second;
    std::printf("%-32s / %-36s = %.*fx\n", measured.c_str(), baseline.c_str(), ratio < 0.01 ? 4 : 2,
                ratio);
  }

 private:
  Time time_;
  std::map<std::string, double> seconds_per_iteration_;
};

}  // namespace vq::bench
