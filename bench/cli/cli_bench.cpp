// The command-line program measured as a user runs it: whole processes against the stand-in query
// service (no rate limit), each next to a baseline run in the same session, the ratios printed.
//
//   1. a list of 1,000 plates with no pause, per plate, against a bare libcurl POST loop posting
//      the same form bodies (a fresh handle per query, as the program's exchange has, and for
//      comparison one reused handle);
//   2. one plate, start to exit, against the curl command line posting the same form;
//   3. peak resident memory for lists of growing length, to show it stays flat.
//
//   cli_bench [--cli PATH] [--rounds N] [--start-rounds N] [--memory-sizes N,N,...]
#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

#include "bench/cli/plate_lists.h"
#include "bench/cli/timed_child.h"
#include "query/query_exchange.h"
#include "tests/support/test_files.h"
#include "tests/web/service_process.h"

namespace vq::bench {
namespace {

// Used only by ListCost; the "for scale" line in PeakMemory labels the fresh loop's memory with
// this same length.
constexpr std::size_t kListLength = 1000;
constexpr double kMicroseconds = 1e6;
constexpr double kMilliseconds = 1e3;
constexpr double kKibPerMib = 1024.0;
constexpr double kMemoryGoalMib = 32.0;
constexpr std::size_t kLeftToResume = 100;  // plates a resumed run still has to ask
// A plate the stand-in's sample data answers with 3 violations.
constexpr const char8_t* kOnePlate = u8"京A12345";
// ProgramOnePlate requires the program's output to begin with exactly this text, not merely
// contain it.
constexpr const char8_t* kOnePlateAnswer = u8"京A12345 共有 3 条违章";
// The row and tail must spell the same plate as kOnePlate, so that curl posts the very form the
// program sends.
constexpr std::int32_t kOnePlateProvinceRow = 1;  // 京
constexpr const char* kOnePlateTail = "A12345";

// Defaults that ParseOptions may override. The counts are kept at least 1 there, so every Samples
// vector gets at least one value.
struct Options {
  std::string cli = VIOLATION_QUERY_CLI_PROGRAM;
  int rounds = 5;
  int start_rounds = 30;
  std::vector<std::size_t> memory_sizes{1000, 10000, 100000};
};

struct Spread {
  double min = 0;
  double median = 0;
  double max = 0;
};

// Works on a sorted copy. An even count averages the two middle values: {4, 1, 3, 2} sorts to 1 2
// 3 4, giving a median of 2.5. The input must not be empty, since front() and back() are read.
Spread SpreadOf(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  const std::size_t n = values.size();
  const double median = n % 2 == 1 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  return {values.front(), median, values.back()};
}

// The runs of one command, wall and processor time, each divided by the plates of the run.
struct Samples {
  // Add pushes to both vectors together, so wall and cpu always have the same length and their
  // medians come from the same runs.
  std::vector<double> wall;
  std::vector<double> cpu;
  void Add(const TimedRun& run, std::size_t plates) {
    wall.push_back(run.seconds / static_cast<double>(plates));
    cpu.push_back(run.cpu_seconds / static_cast<double>(plates));
  }
};

// Same bytes, seen as char, so UTF-8 literals can be joined with std::string and passed as
// arguments.
std::string AsText(const char8_t* utf8) {
  return reinterpret_cast<const char*>(utf8);
}

// Puts a comma wherever the remaining digit count is a multiple of three. For 100000 (6 digits),
// the comma goes before index 3, giving "100,000".
std::string Grouped(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t at = 0; at < digits.size(); ++at) {
    if (at > 0 && (digits.size() - at) % 3 == 0) grouped += ',';
    grouped += digits[at];
  }
  return grouped;
}

std::size_t Occurrences(const std::string& text, const std::string& part) {
  std::size_t found = 0;
  // Restarting at at + 1 counts overlapping matches: "aaa" holds "aa" twice.
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) {
    ++found;
  }
  return found;
}

// Cuts a records file after its header line and `records` records, as a stop would leave it.
void KeepRecords(const std::string& path, std::size_t records) {
  const std::string bytes = test::ReadWhole(path);
  std::size_t end = 0;
  // Runs records + 1 times, once for the header and once per record, each time stepping just past
  // the next newline. If the file has fewer lines, end becomes npos and substr keeps the whole
  // file. records = 0 keeps only the header.
  for (std::size_t line = 0; line <= records && end != std::string::npos; ++line) {
    end = bytes.find('\n', end);
    if (end != std::string::npos) ++end;
  }
  test::WriteWhole(path, bytes.substr(0, end));
}

[[noreturn]] void Fail(const std::string& what, const std::string& error_path) {
  // Appends what the failed child wrote to its error file, so the cause shows without rerunning.
  std::fprintf(stderr, "%s\n%s", what.c_str(), test::ReadWhole(error_path).c_str());
  std::exit(1);
}

// Runs the three measurements against one service address. Every child writes its standard error
// to the same errors.txt, truncated on each run, so Fail always shows the latest child's output.
// PeakMemory uses fresh_rss_kib_ from ListCost, and its resumed run needs the records.csv left by
// its own last ProgramList.
class Session {
 public:
  Session(Options options, std::uint16_t port)
      : options_(std::move(options)),
        service_("127.0.0.1:" + std::to_string(port)),
        url_("http://" + service_ + "/android_3.7.php") {}

  // The program through a whole list; fails the benchmark unless every plate was answered. A new
  // --out file each time, unless `resume`: with the file of the last run it goes on from there.
  TimedRun ProgramList(const std::string& list, std::size_t length, bool resume = false) {
    const std::string out = folder_ / "records.csv";
    // Without this, the program would find an earlier run's records file.
    if (!resume) std::filesystem::remove(out);
    const TimedRun run = RunTimed({options_.cli, "--batch", list, "--pause", "0", "--service",
                                   service_, "--out", out, "--format", "csv"},
                                  "/dev/null", Errors());
    // Each answered plate is counted by its ",found," field in the CSV records; every plate of the
    // list must have one.
    const std::size_t found = Occurrences(test::ReadWhole(out), ",found,");
    if (run.exit_code != 0 || found != length) {
      Fail("violation-query-cli --batch: exit code " + std::to_string(run.exit_code) + ", " +
               std::to_string(found) + " of " + std::to_string(length) + " plates found",
           Errors());
    }
    return run;
  }

  TimedRun PostLoop(const std::string& bodies, const char* handle) {
    // `handle` is passed to the loop as its mode argument, so it must be "fresh" or "reused".
    const TimedRun run =
        RunTimed({BARE_POST_LOOP_PROGRAM, url_, bodies, handle}, "/dev/null", Errors());
    if (run.exit_code != 0) Fail(std::string("the ") + handle + " POST loop failed", Errors());
    return run;
  }

  TimedRun ProgramOnePlate() {
    const std::string out = folder_ / "one.txt";
    const TimedRun run =
        RunTimed({options_.cli, "--service", service_, AsText(kOnePlate)}, out, Errors());
    if (run.exit_code != 0 || test::ReadWhole(out).find(AsText(kOnePlateAnswer)) != 0) {
      Fail("violation-query-cli " + AsText(kOnePlate) + ": exit code " +
               std::to_string(run.exit_code) + ", printed: " + test::ReadWhole(out),
           Errors());
    }
    return run;
  }

  TimedRun CurlOnePlate() {
    const std::string out = folder_ / "page.html";
    // The body is built by the same function the program's exchange uses, so both sides post
    // identical bytes.
    const std::string body(BuildQueryBody(kOnePlateProvinceRow, kOnePlateTail).View());
    const TimedRun run = RunTimed({"curl", "-sS", "--data-binary", body, url_}, out, Errors());
    if (run.exit_code != 0 ||
        test::ReadWhole(out).find(std::string(AnswerMarker().View())) == std::string::npos) {
      Fail("curl: exit code " + std::to_string(run.exit_code), Errors());
    }
    return run;
  }

  void ListCost() {
    const std::vector<BenchPlate> plates = GeneratePlates(kListLength);
    const std::string list = folder_ / "plates.txt";
    const std::string bodies = folder_ / "bodies.txt";
    test::WriteWhole(list, PlateListUtf8(plates));
    test::WriteWhole(bodies, FormBodyLines(plates));
    // The first runs are discarded; they only warm the file cache and the service.
    static_cast<void>(ProgramList(list, kListLength));  // warm-up: files cached, service threads
    static_cast<void>(PostLoop(bodies, "fresh"));
    Samples program, fresh, reused;
    for (int round = 0; round < options_.rounds; ++round) {  // interleaved: same machine load
      program.Add(ProgramList(list, kListLength), kListLength);
      const TimedRun fresh_run = PostLoop(bodies, "fresh");
      fresh.Add(fresh_run, kListLength);
      // Overwritten each round, so the last round's peak is what PeakMemory prints for scale.
      fresh_rss_kib_ = fresh_run.peak_rss_kib;
      reused.Add(PostLoop(bodies, "reused"), kListLength);
    }
    std::printf("List of %s plates, no pause, per plate (%d rounds)\n",
                Grouped(kListLength).c_str(), options_.rounds);
    PrintHeader();
    PrintRow("violation-query-cli --batch --pause 0", program, kMicroseconds, "us");
    PrintRow("libcurl POST loop, fresh handle per query", fresh, kMicroseconds, "us");
    PrintRow("libcurl POST loop, one reused handle", reused, kMicroseconds, "us");
    // A value above 1 means the program is slower per plate than the baseline.
    PrintRatio("against the fresh-handle loop (goal <= 1.1x)", program, fresh);
    PrintRatio("against the reused-handle loop", program, reused);
    std::printf("\n");
  }

  void StartToExit() {
    static_cast<void>(ProgramOnePlate());  // warm-up
    static_cast<void>(CurlOnePlate());
    Samples program, curl;
    for (int round = 0; round < options_.start_rounds; ++round) {
      // One plate per run, so the samples are whole-process times.
      program.Add(ProgramOnePlate(), 1);
      curl.Add(CurlOnePlate(), 1);
    }
    std::printf("One plate, start to exit (%d rounds)\n", options_.start_rounds);
    PrintHeader();
    PrintRow("violation-query-cli " + AsText(kOnePlate), program, kMilliseconds, "ms");
    PrintRow("curl --data-binary FORM URL", curl, kMilliseconds, "ms");
    PrintRatio("against curl (goal <= 1.5x)", program, curl);
    std::printf("\n");
  }

  void PeakMemory() {
    // The front() and back() reads below need at least one size.
    if (options_.memory_sizes.empty()) return;
    std::printf("Peak resident memory, violation-query-cli --batch --pause 0 (one run each)\n");
    std::vector<double> peaks_mib;
    for (const std::size_t length : options_.memory_sizes) {
      // The same file is rewritten for each length, so after the loop plates.txt and records.csv
      // belong to the last length.
      const std::string list = folder_ / "plates.txt";
      test::WriteWhole(list, PlateListUtf8(GeneratePlates(length)));
      const TimedRun run = ProgramList(list, length);
      peaks_mib.push_back(static_cast<double>(run.peak_rss_kib) / kKibPerMib);
      std::printf("  %-46s %8.1f MiB   (%.1f s)\n", (Grouped(length) + " plates").c_str(),
                  peaks_mib.back(), run.seconds);
    }
    const std::size_t first = options_.memory_sizes.front();
    const std::size_t last = options_.memory_sizes.back();
    // The same list again after a stop near its end: the records file read back, the rest asked.
    const std::size_t left = std::min(kLeftToResume, last);
    KeepRecords(folder_ / "records.csv", last - left);
    // resume = true keeps the cut records file, so the program reads it back before asking the
    // rest.
    const TimedRun resumed = ProgramList(folder_ / "plates.txt", last, true);
    std::printf("  %-46s %8.1f MiB   (%.1f s)\n",
                (Grouped(last) + " plates resumed, " + Grouped(left) + " left").c_str(),
                static_cast<double>(resumed.peak_rss_kib) / kKibPerMib, resumed.seconds);
    // Zero when ListCost did not run before this, and then the line is left out.
    if (fresh_rss_kib_ > 0) {
      std::printf("  %-46s %8.1f MiB\n", "for scale: fresh-handle loop, 1,000 plates",
                  static_cast<double>(fresh_rss_kib_) / kKibPerMib);
    }
    const double resumed_mib = static_cast<double>(resumed.peak_rss_kib) / kKibPerMib;
    const double highest_mib =
        std::max(resumed_mib, *std::max_element(peaks_mib.begin(), peaks_mib.end()));
    std::printf("  %s plates against %s: %.2fx; highest peak against the %.0f MiB goal: %.2fx\n",
                Grouped(last).c_str(), Grouped(first).c_str(), peaks_mib.back() / peaks_mib.front(),
                kMemoryGoalMib, highest_mib / kMemoryGoalMib);
    // The growth line is printed only when the sizes grow and memory rose; otherwise
    // bytes_per_plate could be zero or negative.
    if (last > first && peaks_mib.back() > peaks_mib.front()) {
      // Linear extrapolation. Peaks of 10 MiB at 1,000 plates and 12 MiB at 100,000 give about
      // 21.2 bytes per plate, which reaches 32 MiB near 1,090,000 plates.
      const double bytes_per_plate = (peaks_mib.back() - peaks_mib.front()) * kKibPerMib *
                                     kKibPerMib / static_cast<double>(last - first);
      const double plates_at_goal =
          static_cast<double>(first) +
          (kMemoryGoalMib - peaks_mib.front()) * kKibPerMib * kKibPerMib / bytes_per_plate;
      std::printf(
          "  growth: %.0f bytes per plate; at that rate %.0f MiB is reached near %s plates\n",
          bytes_per_plate, kMemoryGoalMib,
          Grouped(static_cast<std::size_t>(plates_at_goal)).c_str());
    }
  }

 private:
  [[nodiscard]] std::string Errors() const { return folder_ / "errors.txt"; }

  static void PrintHeader() {
    std::printf("  %-44s %10s %10s %10s %12s\n", "", "min", "median", "max", "cpu median");
  }

  // `scale` turns seconds into `unit`: 1e6 for us, 1e3 for ms.
  static void PrintRow(const std::string& label, const Samples& samples, double scale,
                       const char* unit) {
    const Spread wall = SpreadOf(samples.wall);
    std::printf("  %-44s %7.1f %s %7.1f %s %7.1f %s %9.1f %s\n", label.c_str(), wall.min * scale,
                unit, wall.median * scale, unit, wall.max * scale, unit,
                SpreadOf(samples.cpu).median * scale, unit);
  }

  static void PrintRatio(const char* what, const Samples& ours, const Samples& baseline) {
    // Medians are divided, not means, so one disturbed round does not move the ratio.
    std::printf("  ratio of medians %s: %.2fx wall, %.2fx processor time\n", what,
                SpreadOf(ours.wall).median / SpreadOf(baseline.wall).median,
                SpreadOf(ours.cpu).median / SpreadOf(baseline.cpu).median);
  }

  Options options_;
  std::string service_;
  std::string url_;
  test::Folder folder_;
  // Peak resident memory of the last fresh-handle loop run, in KiB.
  std::int64_t fresh_rss_kib_ = 0;
};

bool ParseOptions(int argc, char** argv, Options& options) {
  // Reads name/value pairs. A lone trailing name is never visited, and the odd-argc check below
  // rejects it.
  for (int at = 1; at + 1 < argc; at += 2) {
    const std::string name = argv[at];
    const std::string value = argv[at + 1];
    if (name == "--cli") {
      options.cli = value;
    } else if (name == "--rounds") {
      // A value that is not a number reads as 0 and becomes 1.
      options.rounds = std::max(1, std::atoi(value.c_str()));
    } else if (name == "--start-rounds") {
      options.start_rounds = std::max(1, std::atoi(value.c_str()));
    } else if (name == "--memory-sizes") {
      options.memory_sizes.clear();
      std::istringstream sizes(value);
      for (std::string size; std::getline(sizes, size, ',');) {
        // Entries that are not positive are skipped before stoul, which would throw on text. An
        // all-skipped list leaves the sizes empty, and PeakMemory then prints nothing.
        if (std::atol(size.c_str()) > 0) options.memory_sizes.push_back(std::stoul(size));
      }
    } else {
      return false;
    }
  }
  return argc % 2 == 1 && !options.cli.empty();
}

}  // namespace
}  // namespace vq::bench

int main(int argc, char** argv) {
  vq::bench::Options options;
  if (!vq::bench::ParseOptions(argc, argv, options)) {
    std::fprintf(stderr,
                 "usage: cli_bench [--cli PATH] [--rounds N] [--start-rounds N] "
                 "[--memory-sizes N,N,...]\n");
    return 2;
  }
  // The service lives until main returns, so it serves every run of the session. A port of 0 means
  // it did not start.
  vq::test::ServiceProcess service(QUERY_SERVICE_PROGRAM, {"--rate-limit", "0"});
  if (service.Port() == 0) {
    std::fprintf(stderr, "the query service did not start\n");
    return 1;
  }
  vq::bench::Session session(options, service.Port());
  // Kept in this order: PeakMemory prints the fresh-loop memory that ListCost records.
  session.ListCost();
  session.StartToExit();
  session.PeakMemory();
  return 0;
}
