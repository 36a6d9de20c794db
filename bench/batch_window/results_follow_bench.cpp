// The batch window following its results file while another program appends to it, on a file of
// 10,000 records (about a megabyte), each against reading the whole file again, the baseline, in
// the same run: a look that finds the file unchanged (the window's every other second), and a
// look that finds one record appended and takes it in. The ratios are printed after the table.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <vector>

#include "batch_window/results_follow.h"
#include "bench/ratio_reporter.h"
#include "list_engine/input/answered_records.h"
#include "tests/support/test_files.h"

namespace vq {
namespace {

constexpr int kRecords = 10000;
constexpr const char* kRound = "2026-12-01T08:00:00+08:00";

std::string RecordLine(int number) {
  char line[128];
  std::snprintf(line, sizeof line,
                "\xE4\xBA\xAC,A%05d,%d,found,2026-12-01T08:00:01+08:00,%s,,,,\r\n", number % 100000,
                number % 7, kRound);
  return line;
}

// A results file of kRecords records, made once for every benchmark.
const std::string& ResultsPath() {
  static const test::Folder folder;
  static const std::string path = [] {
    std::string bytes = "\xEF\xBB\xBF" + std::string(list::kCsvHeader) + "\r\n";
    for (int i = 0; i < kRecords; ++i) bytes += RecordLine(i);
    std::string made = (folder / "fleet.results.csv").string();
    test::WriteWhole(made, bytes);
    return made;
  }();
  return path;
}

void ReadWholeResults(benchmark::State& state) {
  for (auto _ : state) benchmark::DoNotOptimize(batch::ReadFollowed(ResultsPath()));
}

void LookAtUnchangedResults(benchmark::State& state) {
  const batch::FollowedResults followed = batch::ReadFollowed(ResultsPath());
  for (auto _ : state) {
    benchmark::DoNotOptimize(
        batch::LookForChange(ResultsPath(), followed.stamp, followed.records.intact_bytes));
  }
}

void TakeOneAppendedRecord(benchmark::State& state) {
  batch::FollowedResults followed = batch::ReadFollowed(ResultsPath());
  int number = kRecords;
  for (auto _ : state) {
    state.PauseTiming();
    std::ofstream(ResultsPath(), std::ios::binary | std::ios::app) << RecordLine(number++);
    state.ResumeTiming();
    batch::ResultsChange change =
        batch::LookForChange(ResultsPath(), followed.stamp, followed.records.intact_bytes);
    if (change.kind != batch::ResultsChange::Kind::kAppended ||
        !batch::TakeChange(followed, change)) {
      state.SkipWithError("the appended record was not taken in as appended");
      break;
    }
  }
}

BENCHMARK(ReadWholeResults)->Unit(benchmark::kMicrosecond);
BENCHMARK(LookAtUnchangedResults)->Unit(benchmark::kMicrosecond);
BENCHMARK(TakeOneAppendedRecord)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace vq

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  vq::bench::RatioReporter reporter(vq::bench::RatioReporter::Time::kWall);
  benchmark::RunSpecifiedBenchmarks(&reporter);
  std::printf("\nRatios (wall time per iteration, lower is better; 1.00x is reading it whole):\n");
  reporter.PrintRatio("LookAtUnchangedResults", "ReadWholeResults");
  reporter.PrintRatio("TakeOneAppendedRecord", "ReadWholeResults");
  benchmark::Shutdown();
  return 0;
}
