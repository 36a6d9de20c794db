/*
 * Carries out the schedule actions: RunScheduleCommand makes the typed list path absolute, then
 * registers, removes or lists the list's daily unattended run through the schedule library. Each
 * message goes to standard error through Say, with every outside text passed through
 * PrintableInLine; only the listing's tab-separated lines go to standard output. Each scheduler
 * answer other than kDone is turned into an exit code and message by NotDone, and success returns
 * kExitAnswered.
 */
#include "cli/schedule_command.h"

#include <filesystem>
#include <system_error>

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "list_engine/printable.h"
#include "schedule/user_scheduler.h"

namespace vq::cli {
namespace {

namespace fs = std::filesystem;
using list::PrintableInLine;
using schedule::SchedulerResult;
using Kind = SchedulerResult::Kind;

// All messages use standard error, so standard output carries nothing but the listing's lines.
void Say(const std::string& text) {
  WriteText(Stream::kError, text);
}

// Building the path from a u8string makes it read the bytes as UTF-8, whatever the narrow encoding
// of the system.
fs::path PathOf(const std::string& utf8) {
  return fs::path(std::u8string(utf8.begin(), utf8.end()));
}

std::string Utf8Of(const fs::path& path) {
  const std::u8string bytes = path.u8string();
  return std::string(bytes.begin(), bytes.end());
}

// The absolute form of a path as typed; nothing when the system cannot tell it.
std::optional<fs::path> Absolute(const std::string& typed) {
  // The error_code overload turns a failure into nullopt instead of an exception.
  std::error_code error;
  fs::path absolute = fs::absolute(PathOf(typed), error);
  if (error) return std::nullopt;
  // Normalising lets "/d/./x/../plates.txt" compare equal to "/d/plates.txt" when --out is checked
  // against the results path.
  return absolute.lexically_normal();
}

// The exit code and message of a scheduler that did not do what was asked.
int NotDone(const SchedulerResult& result) {
  // Every other kind reaching here is reported as a refusal carrying the scheduler's reason.
  if (result.kind == Kind::kNoScheduler) {
    Say("no scheduler is available for this user: neither a systemd user manager nor crontab "
        "was found\n");
    return kExitNoScheduler;
  }
  Say("the system's scheduler refused: " + PrintableInLine(result.reason) + "\n");
  return kExitSchedulerRefused;
}

int Schedule(const Options& options, const fs::path& list) {
  // The results file sits beside the list: "/d/plates.txt" gives "/d/plates.results.csv".
  const fs::path results = fs::path(list).replace_extension(".results.csv");
  if (!options.out.empty()) {
    const std::optional<fs::path> out = Absolute(options.out);
    // A --out that cannot be made absolute is a usage error as well, not only one naming another
    // file.
    if (!out || *out != results) {
      Say("violation-query-cli: the daily run writes the list's own results file, " +
          PrintableInLine(Utf8Of(results)) + ": give that as --out, or leave --out out\n");
      return kExitUsage;
    }
  }
  std::error_code error;
  // A missing file, a directory or a failed check all give kExitBadInput.
  if (!fs::is_regular_file(list, error)) {
    Say(PrintableInLine(Utf8Of(list)) + ": no such file\n");
    return kExitBadInput;
  }
  const schedule::Schedule daily{Utf8Of(list), options.schedule_time, options.recheck_days,
                                 options.service, schedule::UnattendedProgramPath()};
  // The schedule is checked before any scheduler is contacted.
  if (const auto problem = schedule::ScheduleProblem(daily)) {
    Say("the daily run cannot be registered: " + PrintableInLine(*problem) + "\n");
    return kExitBadInput;
  }
  // A missing program only warns; registration still goes ahead.
  if (!fs::exists(PathOf(daily.program), error)) {
    Say("warning: " + PrintableInLine(daily.program) +
        " is not there yet; the daily run starts it\n");
  }
  const SchedulerResult result = schedule::Register(daily);
  if (result.kind != Kind::kDone) {
    const int exit_code = NotDone(result);
    // With no scheduler the exit code stays kExitNoScheduler, and the command to run by hand
    // follows NotDone's message.
    if (result.kind == Kind::kNoScheduler) {
      Say("run this every day at " + schedule::ShownTime(daily.time) + " instead:\n  " +
          PrintableInLine(schedule::DailyCommand(daily)) + "\n");
    }
    return exit_code;
  }
  Say("registered: " + PrintableInLine(schedule::ScheduleName(daily.list)) + ", every day at " +
      schedule::ShownTime(daily.time) + ", results in " + PrintableInLine(Utf8Of(results)) + " (" +
      PrintableInLine(result.where) + ")\n");
  return kExitAnswered;
}

int Unschedule(const fs::path& list) {
  // The name comes from the path alone, so it is known before Unregister runs.
  const std::string name = PrintableInLine(schedule::ScheduleName(Utf8Of(list)));
  const SchedulerResult result = schedule::Unregister(Utf8Of(list));
  // Nothing to remove still counts as answered, not as a failure.
  if (result.kind == Kind::kNotScheduled) {
    Say("no daily run of " + PrintableInLine(Utf8Of(list)) + " is registered\n");
    return kExitAnswered;
  }
  if (result.kind != Kind::kDone) return NotDone(result);
  Say("removed: " + name + " (" + PrintableInLine(result.where) + ")\n");
  return kExitAnswered;
}

// Every daily run of this user, or the list's own.
int List(const std::optional<fs::path>& list) {
  const schedule::ScheduleListing listing =
      list ? schedule::ScheduleOfList(Utf8Of(*list)) : schedule::ListSchedules();
  if (listing.result.kind != Kind::kDone) return NotDone(listing.result);
  std::string lines;
  for (const schedule::ListedSchedule& listed : listing.schedules) {
    lines += PrintableInLine(listed.name) + "\t" + PrintableInLine(listed.list) + "\t" +
             schedule::ShownTime(listed.time) + "\t" + PrintableInLine(listed.where) + "\n";
  }
  // The note goes to standard error while the empty listing is still written, so a failed write to
  // standard output is still reported.
  if (listing.schedules.empty()) Say("no daily runs are registered\n");
  if (!WriteText(Stream::kOutput, lines)) {
    Say("standard output: the list cannot be written (" + WriteProblem() + ")\n");
    return kExitBadInput;
  }
  return kExitAnswered;
}

}  // namespace

int RunScheduleCommand(const Options& options) {
  // Listing without a batch path covers every daily run of the user; with one, it shows only that
  // list's run.
  if (options.schedule_action == ScheduleAction::kList && options.batch.empty()) {
    return List(std::nullopt);
  }
  const std::optional<fs::path> list = Absolute(options.batch);
  if (!list) {
    Say(PrintableInLine(options.batch) + ": not a path this system can use\n");
    return kExitBadInput;
  }
  switch (options.schedule_action) {
    case ScheduleAction::kSchedule:
      return Schedule(options, *list);
    case ScheduleAction::kUnschedule:
      return Unschedule(*list);
    // Only kList reaches here, with the list's absolute path.
    default:
      return List(list);
  }
}

}  // namespace vq::cli
