// The batch program's unattended run, whole processes against the stand-in service (no rate
// limit, no delay), each beside the command line doing the same in the same run, the baseline:
//
//   - a 10,000-plate list's new round asked without pauses: wall time and peak memory;
//   - the same list again once its round is complete (nothing left to ask), as a daily run finds
//     it most days: start to exit and peak memory.
//
// The unattended run's pauses are the engine's (2 s between plates), so its round is run by this
// program in a process of its own (--phase) with none, through the same code.
//
//   unattended_bench [--plates N]
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "batch_window/unattended_run.h"
#include "bench/cli/plate_lists.h"
#include "bench/cli/timed_child.h"
#include "query/query_exchange.h"
#include "tests/support/test_files.h"
#include "tests/web/service_process.h"

namespace vq::bench {
namespace {

constexpr int kRepeats = 3;

// The phase: the list's round with no pauses, as --unattended runs it.
int UnattendedPhase(const std::string& list, const std::string& service) {
  batch::BatchWindowSetup setup;
  setup.list_path = list;
  setup.unattended = true;
  setup.service.endpoint = *QueryEndpointFor(service);
  setup.pacing.pause = {};
  return batch::RunUnattended(setup).exit_code;
}

// The fastest of kRepeats runs of `command` from a fresh copy of nothing (`fresh` removes the
// results before each), and the largest peak memory among them.
TimedRun Best(const std::vector<std::string>& command, const std::filesystem::path& results,
              bool fresh) {
  TimedRun best;
  for (int i = 0; i < kRepeats; ++i) {
    if (fresh) std::filesystem::remove(results);
    const TimedRun run = RunTimed(command);
    if (run.exit_code != 0) {
      std::fprintf(stderr, "%s exited %d\n", command.front().c_str(), run.exit_code);
      std::exit(1);
    }
    if (i == 0 || run.seconds < best.seconds) best.seconds = run.seconds;
    if (run.peak_rss_kib > best.peak_rss_kib) best.peak_rss_kib = run.peak_rss_kib;
  }
  return best;
}

void PrintPair(const char* what, const TimedRun& unattended, const TimedRun& cli) {
  std::printf(
      "%-22s unattended %7.3f s %7.1f MiB   command line %7.3f s %7.1f MiB   "
      "ratio %.2fx time, %.2fx memory\n",
      what, unattended.seconds, static_cast<double>(unattended.peak_rss_kib) / 1024, cli.seconds,
      static_cast<double>(cli.peak_rss_kib) / 1024, unattended.seconds / cli.seconds,
      static_cast<double>(unattended.peak_rss_kib) / static_cast<double>(cli.peak_rss_kib));
}

}  // namespace
}  // namespace vq::bench

int main(int argc, char** argv) {
  using namespace vq::bench;
  const std::vector<std::string> arguments(argv + 1, argv + argc);
  if (arguments.size() == 4 && arguments[0] == "--phase" && arguments[1] == "unattended") {
    return UnattendedPhase(arguments[2], arguments[3]);
  }
  std::size_t plates = 10000;
  if (arguments.size() == 2 && arguments[0] == "--plates") plates = std::stoul(arguments[1]);
  vq::test::ServiceProcess service(QUERY_SERVICE_PROGRAM, {"--rate-limit", "0"});
  if (service.Port() == 0) return 1;
  const std::string host = "127.0.0.1:" + std::to_string(service.Port());
  const vq::test::Folder folder;
  const std::string list = (folder / "fleet.txt").string();
  vq::test::WriteWhole(list, PlateListUtf8(GeneratePlates(plates)));
  const std::filesystem::path results = folder / "fleet.results.csv";
  const std::vector<std::string> unattended = {
      std::filesystem::read_symlink("/proc/self/exe").string(), "--phase", "unattended", list,
      host};
  const std::vector<std::string> cli = {VIOLATION_QUERY_CLI_PROGRAM,
                                        "--service",
                                        host,
                                        "--batch",
                                        list,
                                        "--out",
                                        results.string(),
                                        "--pause",
                                        "0"};
  const std::vector<std::string> batch_program = {VIOLATION_QUERY_BATCH_PROGRAM, "--unattended",
                                                  "--service", host, list};
  std::printf("%zu plates against the stand-in service; best of %d runs each\n", plates, kRepeats);
  PrintPair("a new round", Best(unattended, results, true), Best(cli, results, true));
  PrintPair("nothing left to ask", Best(batch_program, results, false), Best(cli, results, false));
  service.Stop();
  return 0;
}
