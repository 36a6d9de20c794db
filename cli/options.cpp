/*
 * Turns the command line into Options or into an early exit. CLI11 defines each option with its
 * help text, its checks worded in the program's own terms, and the options it needs or excludes.
 * After a successful parse, the code applies the rules CLI11 cannot express, converts the seconds
 * kept as text into durations and a millisecond time-out, and picks the record format and the
 * service endpoint. Help and version end with exit code 0 and their text; any parse or rule
 * failure becomes an exit-2 usage message followed by the --help hint.
 */
#include "cli/options.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <array>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <optional>
#include <string_view>

#include "cli/exit_codes.h"
#include "list_engine/pacing.h"
#include "list_engine/printable.h"
#include "notify/round_news.h"
#include "query/query_exchange.h"

namespace vq::cli {
namespace {

// The most that any SECONDS option other than --timeout accepts: one day.
constexpr double kLongestWaitSeconds = 24 * 3600;
constexpr std::string_view kHelpHint = "Run with --help for more information.\n";

std::string SecondsWord(double seconds) {
  // Exactly 1 is worded in the singular; any other value is printed with %g, so 0.5 gives "0.5
  // seconds" and 86400 gives "86400 seconds".
  if (seconds == 1) return "1 second";
  std::array<char, 32> shown{};
  std::snprintf(shown.data(), shown.size(), "%g", seconds);
  return std::string(shown.data()) + " seconds";
}

// A CLI11 check of a SECONDS value from `least` to `most`, in our words.
CLI::Validator SecondsFrom(double least, double most) {
  return CLI::Validator(
      [least, most](const std::string& text) -> std::string {
        const std::optional<double> seconds = list::DecimalSeconds(text);
        const std::string shown = list::PrintableInLine(text);
        // A leading minus is reported on its own before the number's value is checked, so "-1"
        // always gets the negative-number message.
        if (text.starts_with('-')) return "no negative number of seconds: " + shown;
        if (!seconds) return "not a number of seconds: " + shown + " (write it as 2 or 0.5)";
        if (*seconds < least) return shown + " is less than the least, " + SecondsWord(least);
        if (*seconds > most) return shown + " is more than the most, " + SecondsWord(most);
        // An empty string tells CLI11 that the value passed.
        return {};
      },
      "");
}

// A CLI11 check of a whole number from `least` to `most`, in our words.
CLI::Validator WholeFrom(int least, int most) {
  return CLI::Validator(
      [least, most](const std::string& text) -> std::string {
        // Allowing at most 9 digits keeps std::stoi within int range, so it cannot throw; a sign,
        // a space or empty text fails the digit test and gets the same message as a value out of
        // range.
        const bool digits =
            !text.empty() && text.size() <= 9 &&
            std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
        const int value = digits ? std::stoi(text) : -1;
        if (!digits || value < least || value > most) {
          return "not a whole number from " + std::to_string(least) + " to " +
                 std::to_string(most) + ": " + list::PrintableInLine(text);
        }
        return {};
      },
      "");
}

// The host check of the query exchange, as a CLI11 check.
std::string ServiceProblem(const std::string& host) {
  // A host that QueryEndpointFor accepts passes; text starting with a URL scheme gets a hint to
  // leave it out, and anything else gets the general message.
  if (QueryEndpointFor(host)) return {};
  if (host.starts_with("http://") || host.starts_with("https://")) {
    return "leave out http:// and any path: give HOST[:PORT], such as 127.0.0.1:8080";
  }
  return "not a host name or address with an optional :PORT: " + list::PrintableInLine(host);
}

std::string Lowered(std::string text) {
  // Casting to unsigned char keeps tolower defined for the bytes of non-ASCII names.
  std::transform(text.begin(), text.end(), text.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  return text;
}

// The records' format a file's name asks for, when it does.
std::optional<RecordFormat> FormatOfName(const std::string& name) {
  const std::string lowered = Lowered(name);
  // The test ignores case: "OUT.JSON" and "r.jsonl" pick JSON Lines, "a.CSV" picks CSV, and a name
  // with neither ending, including the empty name of standard output, gives no format.
  if (lowered.ends_with(".jsonl") || lowered.ends_with(".json")) return RecordFormat::kJsonLines;
  if (lowered.ends_with(".csv")) return RecordFormat::kCsv;
  return std::nullopt;
}

// CLI11's own wording where ours says it plainer.
std::string InOurWords(std::string message) {
  const std::string_view at_most = "At Most 1 required but received";
  // Only CLI11's wording for a repeated option is replaced: everything from that phrase on becomes
  // "given more than once", and the text naming the option before it is kept.
  if (const std::size_t at = message.find(at_most); at != std::string::npos) {
    message = message.substr(0, at) + "given more than once";
  }
  return list::Printable(message);
}

OptionsExit UsageError(const std::string& message) {
  // Every usage error starts with the program name, ends with the --help hint and gives exit code
  // 2.
  return OptionsExit{kExitUsage, "violation-query-cli: " + message + "\n" + std::string(kHelpHint)};
}

}  // namespace

std::variant<Options, OptionsExit> ReadOptions(const std::vector<std::string>& arguments) {
  Options options;
  // The SECONDS values stay as text during parsing so that SecondsFrom can check them; these
  // defaults are also what --help shows through capture_default_str.
  std::string pause = "2";
  std::string rate_wait = "30";
  std::string retry_wait = "5";
  std::string timeout = "18";
  std::string service;

  CLI::App app(
      "Asks the query service how many traffic violations are on record for each plate.\n"
      "One plate:  violation-query-cli 京A12345\n"
      "A list:     violation-query-cli --batch plates.txt --out results.csv",
      "violation-query-cli");
  // VQ_VERSION is pasted next to a string literal, so it must be defined as a string literal for
  // this to compile.
  app.set_version_flag("--version", "violation-query-cli " VQ_VERSION);
  app.add_option("plates", options.plates, "plates to ask once each (province character first)")
      ->type_name("PLATE");
  auto* batch = app.add_option("--batch", options.batch,
                               "ask every plate of FILE: one per line, the first CSV column, or "
                               "the column a header row names 车牌号 (CSV or .xlsx); - for "
                               "standard input")
                    ->type_name("FILE");
  // needs(batch) makes CLI11 refuse the option without --batch; most options below carry the same
  // rule.
  app.add_flag("--skip-invalid", options.skip_invalid,
               "go on without the lines that are not plates (named on standard error)")
      ->needs(batch);
  std::string format;
  auto* format_option =
      app.add_option("--format", format,
                     "records as csv (UTF-8 with BOM) or jsonl; by default from the --out name "
                     "(.jsonl or .json: jsonl), else csv")
          ->check(CLI::IsMember({"csv", "jsonl"}).description(""))
          ->type_name("csv|jsonl")
          ->needs(batch);
  app.add_option("--out", options.out,
                 "append the records to FILE (- for standard output, the default); a run with "
                 "the same FILE goes on where the last one stopped")
      ->type_name("FILE")
      ->needs(batch);
  bool new_round = false;
  std::string recheck_after;
  auto* new_round_flag =
      app.add_flag("--new-round", new_round,
                   "begin a new round: ask every plate again, compared with its last check")
          ->needs(batch);
  // Excludes --new-round, since one asks to go on with a recent round and the other always begins
  // one.
  app.add_option("--recheck-after", recheck_after,
                 "begin a new round only when the file's latest began longer ago than this "
                 "(30d, 12h, 90m); else go on with it")
      ->type_name("DURATION")
      ->check([](const std::string& text) {
        // Any text that ReadRecheckAfter rejects is refused here, which is why its result is
        // dereferenced without a check after parsing.
        return list::ReadRecheckAfter(text) ? std::string()
                                            : "not a duration like 30d, 12h or 90m: " + text;
      })
      ->excludes(new_round_flag)
      ->needs(batch);
  app.add_option("--pause", pause,
                 "seconds between any two plates of the run, with --jobs too (decimal; 0 "
                 "allowed)")
      ->type_name("SECONDS")
      ->capture_default_str()
      ->check(SecondsFrom(0, kLongestWaitSeconds));
  app.add_option("--rate-wait", rate_wait,
                 "seconds to wait after the rate-limit page before asking again (1 at least)")
      ->type_name("SECONDS")
      ->capture_default_str()
      ->check(SecondsFrom(1, kLongestWaitSeconds))
      ->needs(batch);
  app.add_option("--retries", options.pacing.retries,
                 "times a plate without a usable answer is asked again")
      ->type_name("N")
      ->capture_default_str()
      ->check(WholeFrom(0, 100))
      ->needs(batch);
  app.add_option("--retry-wait", retry_wait,
                 "seconds before the first retry; each further retry waits twice as long")
      ->type_name("SECONDS")
      ->capture_default_str()
      ->check(SecondsFrom(0, kLongestWaitSeconds))
      ->needs(batch);
  app.add_option("--jobs", options.jobs,
                 "queries side by side; the pause and the rate-limit wait still hold for the "
                 "run as a whole")
      ->type_name("N")
      ->capture_default_str()
      ->check(WholeFrom(1, 16))
      ->needs(batch);
  app.add_option("--service", service, "ask this query service instead of the built-in one")
      ->type_name("HOST[:PORT]")
      ->check(ServiceProblem);
  // The time-out may be as short as one millisecond and at most one hour.
  app.add_option("--timeout", timeout, "seconds each exchange may wait for the service")
      ->type_name("SECONDS")
      ->capture_default_str()
      ->check(SecondsFrom(0.001, 3600));
  std::string schedule_time;
  auto* schedule_option =
      app.add_option("--schedule", schedule_time,
                     "register the list's daily unattended run at this local time with the "
                     "system's scheduler (replacing any earlier one of the list); it writes the "
                     "list's own LIST.results.csv, rechecked after --recheck-after days (30d)")
          ->type_name("HH:MM")
          ->check([](const std::string& text) {
            return schedule::ReadDailyTime(text)
                       ? std::string()
                       : "not a time of day from 00:00 to 23:59: " + list::PrintableInLine(text);
          })
          ->needs(batch)
          ->excludes(new_round_flag);
  bool unschedule = false;
  app.add_flag("--unschedule", unschedule, "remove the list's daily run")
      ->needs(batch)
      ->excludes(schedule_option);
  bool schedules = false;
  // Of the scheduling options, only --schedules works without --batch, and then it lists every
  // daily run of the user.
  app.add_flag("--schedules", schedules,
               "list this user's daily runs (with --batch: the list's own): name, list, time, "
               "where registered")
      ->excludes(schedule_option);
  app.add_option("--export-xlsx", options.export_book,
                 "ask nothing: write BOOK.xlsx from the list and its --out records, a sheet 最新 "
                 "(each plate with its roster's columns, latest count and change) and a sheet "
                 "全部记录 (every record)")
      ->type_name("BOOK")
      ->needs(batch)
      ->excludes(schedule_option)
      ->excludes(new_round_flag);
  std::string notify_webhook;
  app.add_option("--notify-webhook", notify_webhook,
                 "at the end of the round, post the plates whose count rose and those that "
                 "failed to this 企业微信, 钉钉 or 飞书 group robot; its signing secret comes "
                 "from the environment variable " +
                     std::string(notify::kWebhookSecretVariable))
      ->type_name("URL")
      ->check([](const std::string& url) {
        const auto read = notify::ReadRobotAddress(url);
        const auto* refusal = std::get_if<notify::AddressRefusal>(&read);
        // An empty reason means the address is accepted; the address is read again after parsing
        // to keep the address itself.
        return refusal == nullptr ? std::string() : refusal->reason;
      })
      ->needs(batch);
  app.footer(
      "Exit codes: 0 all answered, 2 usage error, 3 invalid input, no plates to ask, or a file\n"
      "or standard output that cannot be read or written, 4 rate-limited (one plate), 5 no\n"
      "usable answer (one plate), 6 some plates failed or the service could not be reached\n"
      "(list), 7 no scheduler for this user (--schedule, --unschedule, --schedules), 8 the\n"
      "system's scheduler refused (its reason is shown), 130 interrupted (Ctrl-C, SIGTERM, the\n"
      "terminal closing).");

  try {
    // CLI11's vector overload of parse takes the arguments from the back, so they are passed in
    // reverse order.
    std::vector<std::string> reversed(arguments.rbegin(), arguments.rend());
    app.parse(reversed);
  } catch (const CLI::CallForHelp&) {
    // --help and --version are not failures: their text goes to the caller with exit code 0.
    return OptionsExit{kExitAnswered, app.help()};
  } catch (const CLI::CallForVersion& version) {
    return OptionsExit{kExitAnswered, std::string(version.what()) + "\n"};
  } catch (const CLI::ParseError& error) {
    return UsageError(InOurWords(error.what()));
  }
  options.service = service;
  // --schedules is settled first: it takes no plates and no standard input, and none of the later
  // rules apply to it.
  if (schedules) {
    if (!options.plates.empty()) return UsageError("--schedules takes no plates");
    if (options.batch == "-")
      return UsageError("--schedules takes a list file, not standard input");
    options.schedule_action = ScheduleAction::kList;
    return options;
  }
  // Exactly one of plates and --batch must be given; giving both, or neither, is a usage error.
  if (options.plates.empty() == options.batch.empty()) {
    return UsageError("give either plates or --batch FILE");
  }
  // From here on, "-" and the empty string both mean standard output, so later code tests only for
  // empty.
  if (options.out == "-") options.out.clear();
  if (format_option->count() > 0) {
    options.format = format == "jsonl" ? RecordFormat::kJsonLines : RecordFormat::kCsv;
  } else {
    // Without --format the file name decides, and the cleared name of standard output falls back
    // to CSV: "--out r.jsonl" gives JSON Lines, while "--out -" gives CSV.
    options.format = FormatOfName(options.out).value_or(RecordFormat::kCsv);
  }
  if (new_round) options.round_rule.kind = RoundRule::Kind::kNew;
  // --recheck-after replaces the whole rule; it cannot meet --new-round, because CLI11 excludes
  // that pairing.
  if (!recheck_after.empty()) {
    options.round_rule = {RoundRule::Kind::kRecheckAfter, *list::ReadRecheckAfter(recheck_after)};
  }
  // The dereferences hold because SecondsFrom refused any given text that DecimalSeconds cannot
  // read, and the defaults set above are plain numbers.
  options.pacing.pause = list::SecondsDuration(*list::DecimalSeconds(pause));
  options.pacing.rate_wait = list::SecondsDuration(*list::DecimalSeconds(rate_wait));
  options.pacing.retry_wait = list::SecondsDuration(*list::DecimalSeconds(retry_wait));
  // Seconds become whole milliseconds, at least 1: 0.0015 seconds gives 1.5, which is truncated to
  // 1, and 18 seconds gives 18000.
  options.timeout_ms =
      static_cast<std::int32_t>(std::max(1.0, *list::DecimalSeconds(timeout) * 1000));
  // The export reads an existing list file and its records file, so it refuses standard input as
  // the list and standard output as the records.
  if (!options.export_book.empty() && (options.out.empty() || options.batch == "-")) {
    return UsageError("--export-xlsx needs a list file and its --out records file");
  }
  // Both scheduling actions refer to a list file, so standard input is refused for them.
  if (!schedule_time.empty() || unschedule) {
    if (options.batch == "-")
      return UsageError("a daily run needs a list file, not standard input");
    options.schedule_action = unschedule ? ScheduleAction::kUnschedule : ScheduleAction::kSchedule;
  }
  if (!schedule_time.empty()) {
    options.schedule_time = *schedule::ReadDailyTime(schedule_time);
    if (!recheck_after.empty()) {
      // The scheduler takes whole days only. "30d" gives 30; "36h" fails on its ending even though
      // it casts to 1 day, and any rule under one day casts to 0 and fails too.
      const auto days = std::chrono::duration_cast<std::chrono::days>(options.round_rule.after);
      if (!recheck_after.ends_with('d') || days.count() < 1) {
        return UsageError("--schedule takes --recheck-after in whole days, such as 30d: " +
                          list::PrintableInLine(recheck_after));
      }
      options.recheck_days = static_cast<int>(days.count());
    }
  }
  if (!notify_webhook.empty()) {
    // std::get holds because the check at parse time refused any address that ReadRobotAddress
    // turns into a refusal.
    options.notify_robot = std::get<notify::RobotAddress>(notify::ReadRobotAddress(notify_webhook));
  }
  // Without --service the built-in endpoint is used; with it, the dereference holds because
  // ServiceProblem accepted the host.
  options.endpoint = service.empty() ? QueryEndpoint() : *QueryEndpointFor(service);
  return options;
}

}  // namespace vq::cli
