#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <chrono>

#include "cli/exit_codes.h"
#include "query/query_exchange.h"

namespace vq::cli {
namespace {

constexpr double kLongestWaitSeconds = 24 * 3600;

Clock::duration Seconds(double seconds) {
  return std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(seconds));
}

// The host check of the query exchange, as a CLI11 validator.
std::string ServiceProblem(const std::string& host) {
  if (QueryEndpointFor(host)) return {};
  return "not a host name or address with an optional :PORT: " + host;
}

}  // namespace

std::variant<Options, OptionsExit> ReadOptions(const std::vector<std::string>& arguments) {
  Options options;
  double pause = 2;
  double rate_wait = 30;
  double retry_wait = 5;
  double timeout = 18;
  std::string service;

  CLI::App app(
      "Asks the query service how many traffic violations are on record for each plate.\n"
      "One plate:  violation-query-cli 京A12345\n"
      "A list:     violation-query-cli --batch plates.txt --out results.csv",
      "violation-query-cli");
  app.set_version_flag("--version", "violation-query-cli " VQ_VERSION);
  app.add_option("plates", options.plates, "plates to ask once each (province character first)")
      ->type_name("PLATE");
  auto* batch = app.add_option("--batch", options.batch,
                               "ask every plate of FILE, one per line or the first CSV column "
                               "(- for standard input)")
                    ->type_name("FILE");
  app.add_flag("--skip-invalid", options.skip_invalid,
               "go on without the lines that are not plates (named on standard error)")
      ->needs(batch);
  std::string format = "csv";
  app.add_option("--format", format, "records as csv (UTF-8 with BOM) or jsonl")
      ->check(CLI::IsMember({"csv", "jsonl"}).description(""))
      ->type_name("csv|jsonl")
      ->needs(batch);
  app.add_option("--out", options.out,
                 "append the records to FILE; a run with the same FILE goes on where the last "
                 "one stopped")
      ->type_name("FILE")
      ->needs(batch);
  bool new_round = false;
  std::string recheck_after;
  auto* new_round_flag =
      app.add_flag("--new-round", new_round,
                   "begin a new round: ask every plate again, compared with its last check")
          ->needs(batch);
  app.add_option("--recheck-after", recheck_after,
                 "begin a new round only when the file's latest began longer ago than this "
                 "(30d, 12h, 90m); else go on with it")
      ->type_name("DURATION")
      ->check([](const std::string& text) {
        return list::ReadRecheckAfter(text) ? std::string()
                                            : "not a duration like 30d, 12h or 90m: " + text;
      })
      ->excludes(new_round_flag)
      ->needs(batch);
  app.add_option("--pause", pause, "seconds between queries (decimal; 0 allowed)")
      ->type_name("SECONDS")
      ->capture_default_str()
      ->check(CLI::Range(0.0, kLongestWaitSeconds).description(""));
  app.add_option("--rate-wait", rate_wait,
                 "seconds to wait after the rate-limit page before asking again")
      ->type_name("SECONDS")
      ->capture_default_str()
      ->check(CLI::Range(0.0, kLongestWaitSeconds).description(""))
      ->needs(batch);
  app.add_option("--retries", options.pacing.retries,
                 "times a plate without a usable answer is asked again")
      ->type_name("N")
      ->capture_default_str()
      ->check(CLI::Range(0, 100).description(""))
      ->needs(batch);
  app.add_option("--retry-wait", retry_wait,
                 "seconds before the first retry; each further retry waits twice as long")
      ->type_name("SECONDS")
      ->capture_default_str()
      ->check(CLI::Range(0.0, kLongestWaitSeconds).description(""))
      ->needs(batch);
  app.add_option("--jobs", options.jobs, "queries side by side (the waits still hold for all)")
      ->type_name("N")
      ->capture_default_str()
      ->check(CLI::Range(1, 16).description(""))
      ->needs(batch);
  app.add_option("--service", service, "ask this query service instead of the built-in one")
      ->type_name("HOST[:PORT]")
      ->check(ServiceProblem);
  app.add_option("--timeout", timeout, "seconds each exchange may take")
      ->type_name("SECONDS")
      ->capture_default_str()
      ->check(CLI::Range(0.001, 3600.0).description(""));
  app.footer(
      "Exit codes: 0 all answered, 2 usage error, 3 invalid input or file, 4 rate-limited (one\n"
      "plate), 5 no usable answer (one plate), 6 some plates failed (list), 130 interrupted.");

  try {
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    return OptionsExit{kExitAnswered, app.help()};
  } catch (const CLI::CallForVersion& version) {
    return OptionsExit{kExitAnswered, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    return OptionsExit{kExitUsage, "violation-query-cli: " + std::string(error.what()) +
                                       "\nRun with --help for more information.\n"};
  }
  if (options.plates.empty() == options.batch.empty()) {
    return OptionsExit{kExitUsage,
                       "violation-query-cli: give either plates or --batch FILE\n"
                       "Run with --help for more information.\n"};
  }
  options.format = format == "jsonl" ? RecordFormat::kJsonLines : RecordFormat::kCsv;
  if (new_round) options.round_rule.kind = RoundRule::Kind::kNew;
  if (!recheck_after.empty()) {
    options.round_rule = {RoundRule::Kind::kRecheckAfter, *list::ReadRecheckAfter(recheck_after)};
  }
  options.pacing.pause = Seconds(pause);
  options.pacing.rate_wait = Seconds(rate_wait);
  options.pacing.retry_wait = Seconds(retry_wait);
  options.timeout_ms = static_cast<std::int32_t>(std::max(1.0, timeout * 1000));
  options.endpoint = service.empty() ? QueryEndpoint() : *QueryEndpointFor(service);
  return options;
}

}  // namespace vq::cli
