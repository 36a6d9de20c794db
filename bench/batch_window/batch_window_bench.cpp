// The Qt batch window with a list of 10,000 plates, run to its end against the stand-in service
// (no rate limit, no pause), each figure beside a baseline measured in the same run:
//
//   - the longest stall of the window's thread during the run (a probe posts a call every 2 ms and
//     records how late it runs), against the same window with the same list open and idle for as
//     long as the run took; goal: under 50 ms;
//   - the peak resident memory of the run's process, against the empty window's; goal: 64 MiB at
//     most.
//
// Each phase is a process of its own (this program again, with --phase), so that the kernel's
// peak memory of the process is that phase's. QT_QPA_PLATFORM picks the platform (offscreen
// without a display). run-batch-bench.sh starts the service and runs this.
//
//   batch_window_bench --service HOST:PORT [--plates N]
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/batch_window/phase_options.h"
#include "bench/batch_window/window_phase.h"
#include "bench/cli/plate_lists.h"
#include "bench/cli/timed_child.h"
#include "tests/support/test_files.h"

namespace vq::bench {
namespace {

constexpr double kStallGoalMs = 50;
constexpr double kMemoryGoalMib = 64;
constexpr double kKibPerMib = 1024;
constexpr double kUsPerMs = 1000;

// A phase's figures ("name value" lines) and its process's peak memory.
struct PhaseResult {
  bool ok = false;
  std::map<std::string, double> figures;
  double peak_mib = 0;

  // A figure the phase printed; NaN when it printed none of that name.
  [[nodiscard]] double Get(const std::string& name) const {
    const auto found = figures.find(name);
    return found == figures.end() ? std::nan("") : found->second;
  }
  [[nodiscard]] double Ms(const std::string& name) const { return Get(name) / kUsPerMs; }
};

PhaseResult RunPhaseProcess(const Options& options, const std::filesystem::path& folder,
                            const std::string& phase, std::vector<std::string> arguments) {
  const std::filesystem::path output = folder / (phase + ".out");
  const std::filesystem::path errors = folder / (phase + ".err");
  std::vector<std::string> command = options.phase_command;
  if (command.empty()) command.push_back(std::filesystem::read_symlink("/proc/self/exe").string());
  command.insert(command.end(), {"--phase", phase});
  command.insert(command.end(), arguments.begin(), arguments.end());
  const TimedRun run = RunTimed(command, output.string(), errors.string());
  PhaseResult result;
  result.peak_mib = static_cast<double>(run.peak_rss_kib) / kKibPerMib;
  std::istringstream lines(test::ReadWhole(output));
  std::string name;
  double value = 0;
  while (lines >> name >> value) result.figures[name] = value;
  result.ok = run.exit_code == 0;
  if (!result.ok) {
    std::fprintf(stderr, "the %s phase failed (exit %d):\n%s", phase.c_str(), run.exit_code,
                 test::ReadWhole(errors).c_str());
  }
  return result;
}

std::string Verdict(bool met) {
  return met ? "met" : "MISSED";
}

void PrintStallLine(const char* label, const PhaseResult& phase, const std::string& prefix) {
  std::printf(
      "  %-26s longest %7.1f ms (at %.1f s)   99th percentile %6.1f ms   mean %5.2f ms   (%.0f "
      "probes)\n",
      label, phase.Ms(prefix + "_longest_us"), phase.Get(prefix + "_longest_at_ms") / kUsPerMs,
      phase.Ms(prefix + "_p99_us"), phase.Ms(prefix + "_mean_us"), phase.Get(prefix + "_probes"));
}

int Bench(const Options& options) {
  test::Folder folder;
  const std::filesystem::path list = folder / "fleet.txt";
  test::WriteWhole(list, PlateListUtf8(GeneratePlates(options.plates)));
  const std::vector<std::string> common{"--service", options.service, "--list", list.string()};

  std::string runner = "platform ";
  runner += std::getenv("QT_QPA_PLATFORM") != nullptr ? std::getenv("QT_QPA_PLATFORM") : "xcb";
  if (!options.phase_command.empty()) {
    runner = "phases run by";
    for (const std::string& word : options.phase_command) runner += " " + word;
  }
  std::printf("batch window, %zu plates, stand-in service at %s, %s\n", options.plates,
              options.service.c_str(), runner.c_str());
  std::fflush(stdout);
  const PhaseResult run = RunPhaseProcess(options, folder.Path(), "run", common);
  if (!run.ok || std::isnan(run.Get("found")) || std::isnan(run.Get("failed"))) return 1;
  const double run_seconds = run.Get("run_seconds");
  std::vector<std::string> idle_arguments = common;
  idle_arguments.insert(idle_arguments.end(), {"--idle-seconds", std::to_string(run_seconds)});
  // The idle window opens the same list with no results beside it, as the run did.
  std::filesystem::remove(folder / "fleet.results.csv");
  const PhaseResult idle = RunPhaseProcess(options, folder.Path(), "idle", idle_arguments);
  const PhaseResult empty =
      RunPhaseProcess(options, folder.Path(), "empty", {"--service", options.service});
  if (!idle.ok || !empty.ok) return 1;

  const auto found = static_cast<std::size_t>(run.Get("found"));
  const auto failed = static_cast<std::size_t>(run.Get("failed"));
  std::printf("run: %zu found, %zu failed of %zu in %.1f s (%.0f plates/s)\n", found, failed,
              options.plates, run_seconds, static_cast<double>(options.plates) / run_seconds);
  std::printf("stalls of the window's thread (a call posted every 2 ms, how late it ran):\n");
  PrintStallLine("during the run", run, "run");
  PrintStallLine("idle, list open (baseline)", idle, "idle");
  PrintStallLine("opening the list", run, "open");
  const double stall = run.Ms("run_longest_us");
  std::printf("  longest stall in the run: %.1f ms, %.2fx the idle window's; goal < %.0f ms: %s\n",
              stall, stall / idle.Ms("idle_longest_us"), kStallGoalMs,
              Verdict(stall < kStallGoalMs).c_str());
  std::printf("peak resident memory of the process:\n");
  std::printf("  %-26s %7.1f MiB\n", "the run", run.peak_mib);
  std::printf("  %-26s %7.1f MiB\n", "idle, list open", idle.peak_mib);
  std::printf("  %-26s %7.1f MiB\n", "empty window (baseline)", empty.peak_mib);
  if (!std::isnan(run.Get("peak_working_set_kib"))) {
    std::printf(
        "  the program's own count (peak working set): run %.1f MiB, idle %.1f MiB, "
        "empty %.1f MiB\n",
        run.Get("peak_working_set_kib") / kKibPerMib, idle.Get("peak_working_set_kib") / kKibPerMib,
        empty.Get("peak_working_set_kib") / kKibPerMib);
  }
  std::printf("  peak in the run: %.1f MiB, %.2fx the empty window's; goal <= %.0f MiB: %s\n",
              run.peak_mib, run.peak_mib / empty.peak_mib, kMemoryGoalMib,
              Verdict(run.peak_mib <= kMemoryGoalMib).c_str());
  const bool all_found = found == options.plates && failed == 0;
  if (!all_found) std::printf("not every plate was found: the figures are of a broken run\n");
  return all_found ? 0 : 1;
}

}  // namespace
}  // namespace vq::bench

int main(int argc, char** argv) {
  vq::bench::Options options;
  if (!vq::bench::ReadOptions(argc, argv, options)) return vq::bench::Usage();
  if (options.is_phase) return vq::bench::RunWindowPhase(argc, argv, options.phase);
  return vq::bench::Bench(options);
}
