/*
 * Registers, removes and lists a list's daily run on POSIX. It uses a systemd user timer when a
 * user manager's private socket exists and systemctl is on PATH, and the crontab otherwise.
 * Registering with one scheduler then takes the list out of the other, so the list is not
 * registered twice. Every systemctl or crontab call goes through RunProgram, and a failed call
 * becomes kRefused with the program's exit code and output.
 */
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <system_error>

#include "schedule/crontab_table.h"
#include "schedule/run_program.h"
#include "schedule/systemd_units.h"
#include "schedule/user_scheduler.h"

namespace vq::schedule {
namespace {

namespace fs = std::filesystem;
using Kind = SchedulerResult::Kind;

std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value == nullptr ? std::string() : std::string(value);
}

// A user manager answers on its private socket; without one, systemctl --user has no one to ask.
bool UserManagerRuns() {
  // The error code keeps fs::exists from throwing; a runtime folder that cannot be checked counts
  // as no manager.
  const std::string runtime = Environment("XDG_RUNTIME_DIR");
  std::error_code error;
  return !runtime.empty() && fs::exists(fs::path(runtime) / "systemd" / "private", error) &&
         FindOnPath("systemctl").has_value();
}

// Where systemd looks for this user's own units.
fs::path UnitFolder() {
  const std::string config = Environment("XDG_CONFIG_HOME");
  if (!config.empty()) return fs::path(config) / "systemd" / "user";
  // With HOME unset as well, this is the relative path .config/systemd/user.
  return fs::path(Environment("HOME")) / ".config" / "systemd" / "user";
}

std::string ReadText(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  // A file that cannot be opened yields empty text, which the unit readers then reject.
  text << in.rdbuf();
  return text.str();
}

bool WriteText(const fs::path& path, const std::string& text) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << text;
  out.close();
  // The stream is checked after close so that a failed final flush also counts.
  return static_cast<bool>(out);
}

SchedulerResult Refused(std::string reason) {
  while (!reason.empty() && (reason.back() == '\n' || reason.back() == '\r')) reason.pop_back();
  return {Kind::kRefused, {}, std::move(reason)};
}

// Runs a program; what it said when it failed, or nothing when it succeeded.
std::optional<SchedulerResult> Failed(const std::string& program,
                                      const std::vector<std::string>& arguments,
                                      const std::string& input = {}) {
  const ProgramRun run = RunProgram(program, arguments, input);
  if (!run.started) return Refused(program + " could not be started");
  if (run.exit_code != 0) {
    return Refused(program + " exited with " + std::to_string(run.exit_code) + ": " + run.output);
  }
  return std::nullopt;
}

SchedulerResult RegisterTimer(const Schedule& schedule) {
  const fs::path folder = UnitFolder();
  const std::string unit = UnitName(schedule.list);
  std::error_code error;
  fs::create_directories(folder, error);
  if (error) return Refused(folder.string() + ": " + error.message());
  const fs::path timer = folder / (unit + ".timer");
  // The service is written before the timer that starts it; a failure in either gives the same
  // reason.
  if (!WriteText(folder / (unit + ".service"), ServiceUnit(schedule)) ||
      !WriteText(timer, TimerUnit(schedule))) {
    return Refused(folder.string() + ": the unit files could not be written");
  }
  // daemon-reload comes before enable so that the manager sees the files just written; enable
  // --now also starts the timer at once.
  if (auto failed = Failed("systemctl", {"--user", "daemon-reload"})) return *failed;
  if (auto failed = Failed("systemctl", {"--user", "enable", "--now", unit + ".timer"})) {
    return *failed;
  }
  return {Kind::kDone, "systemd user timer " + timer.string(), {}};
}

// The user's crontab; an empty one when there is none yet.
std::optional<std::string> CurrentCrontab(SchedulerResult& refusal) {
  const ProgramRun run = RunProgram("crontab", {"-l"});
  if (!run.started) {
    refusal = Refused("crontab could not be started");
    return std::nullopt;
  }
  // crontab -l exits non-zero when the user has no table yet. That case is told apart only by "no
  // crontab" in its output, and it counts as empty. `refusal` is set only when nothing is
  // returned.
  if (run.exit_code == 0) return run.output;
  if (run.output.find("no crontab") != std::string::npos) return std::string();
  refusal = Refused("crontab -l exited with " + std::to_string(run.exit_code) + ": " + run.output);
  return std::nullopt;
}

SchedulerResult WriteCrontab(const std::string& table) {
  // "-" makes crontab read the whole new table from standard input and replace the user's table
  // with it.
  if (auto failed = Failed("crontab", {"-"}, table)) return *failed;
  return {Kind::kDone, "crontab", {}};
}

SchedulerResult UnregisterTimer(const fs::path& timer, const std::string& unit) {
  // Stopped and disabled where a manager runs; the files go in any case.
  if (UserManagerRuns()) {
    if (auto failed = Failed("systemctl", {"--user", "disable", "--now", unit + ".timer"})) {
      return *failed;
    }
  }
  std::error_code error;
  fs::remove(timer, error);
  fs::remove(fs::path(timer).replace_extension(".service"), error);
  if (error) return Refused(timer.parent_path().string() + ": " + error.message());
  if (UserManagerRuns()) {
    if (auto failed = Failed("systemctl", {"--user", "daemon-reload"})) return *failed;
  }
  return {Kind::kDone, "systemd user timer " + timer.string(), {}};
}

// Takes the list's crontab entry out, when there is a crontab and it holds one: what a timer
// replaces, so that the list never runs twice. Nothing when that went well.
std::optional<SchedulerResult> DropCrontabEntry(const std::string& list, bool& dropped) {
  dropped = false;
  // No crontab program means no entry to drop, which counts as success with dropped left false.
  if (!FindOnPath("crontab")) return std::nullopt;
  SchedulerResult refusal;
  const std::optional<std::string> table = CurrentCrontab(refusal);
  if (!table) return refusal;
  if (!HasEntry(*table, list)) return std::nullopt;
  const SchedulerResult written = WriteCrontab(WithoutEntry(*table, list));
  if (written.kind != Kind::kDone) return written;
  dropped = true;
  return std::nullopt;
}

}  // namespace

SchedulerResult Register(const Schedule& schedule) {
  const std::string unit = UnitName(schedule.list);
  if (UserManagerRuns()) {
    SchedulerResult registered = RegisterTimer(schedule);
    // A refused timer stops here and leaves any crontab entry in place.
    if (registered.kind != Kind::kDone) return registered;
    bool dropped = false;
    if (auto failed = DropCrontabEntry(schedule.list, dropped)) return *failed;
    return registered;
  }
  if (!FindOnPath("crontab")) return {Kind::kNoScheduler, {}, {}};
  SchedulerResult refusal;
  const std::optional<std::string> table = CurrentCrontab(refusal);
  if (!table) return refusal;
  SchedulerResult written = WriteCrontab(WithEntry(*table, schedule));
  // A timer written while a user manager ran would run the list a second time.
  const fs::path timer = UnitFolder() / (unit + ".timer");
  std::error_code error;
  // The timer is removed only after the crontab was written, so a failed write leaves the old
  // timer in place.
  if (written.kind == Kind::kDone && fs::exists(timer, error)) {
    SchedulerResult removed = UnregisterTimer(timer, unit);
    if (removed.kind != Kind::kDone) return removed;
  }
  return written;
}

SchedulerResult Unregister(const std::string& list) {
  const std::string unit = UnitName(list);
  const fs::path timer = UnitFolder() / (unit + ".timer");
  std::error_code error;
  // Becomes kDone only when a timer or a crontab entry is actually removed.
  SchedulerResult result{Kind::kNotScheduled, {}, {}};
  if (fs::exists(timer, error)) {
    result = UnregisterTimer(timer, unit);
    if (result.kind != Kind::kDone) return result;
  }
  // kNoScheduler only when no timer was found, no crontab program exists and no user manager runs.
  if (!FindOnPath("crontab") && result.kind == Kind::kNotScheduled && !UserManagerRuns()) {
    return {Kind::kNoScheduler, {}, {}};
  }
  bool dropped = false;
  if (auto failed = DropCrontabEntry(list, dropped)) return *failed;
  // A dropped crontab entry is reported as "crontab", even when a timer was removed too.
  if (dropped) return {Kind::kDone, "crontab", {}};
  return result;
}

ScheduleListing ListSchedules() {
  ScheduleListing listing;
  std::error_code error;
  // Stepped with an error code: a folder that cannot be read lists nothing, and throws nothing.
  for (fs::directory_iterator it(UnitFolder(), error), end; !error && it != end;
       it.increment(error)) {
    const fs::directory_entry& entry = *it;
    const std::string file = entry.path().filename().string();
    if (!file.starts_with(kUnitPrefix) || entry.path().extension() != ".timer") continue;
    if (auto listed = ReadTimerUnit(ReadText(entry.path()))) {
      listed->where = "systemd user timer " + entry.path().string();
      const fs::path service = fs::path(entry.path()).replace_extension(".service");
      // A missing or unreadable service file leaves the program empty rather than dropping the
      // timer from the listing.
      listed->program = ReadServiceProgram(ReadText(service)).value_or("");
      listing.schedules.push_back(std::move(*listed));
    }
  }
  const bool crontab = FindOnPath("crontab").has_value();
  if (crontab) {
    const std::optional<std::string> table = CurrentCrontab(listing.result);
    // A failing crontab -l returns the timers already found, with the refusal in result.
    if (!table) return listing;
    for (ListedSchedule& listed : CrontabEntries(*table)) {
      listing.schedules.push_back(std::move(listed));
    }
  }
  // Otherwise result stays kDone, even when no schedules were found.
  if (!crontab && !UserManagerRuns() && listing.schedules.empty()) {
    listing.result.kind = Kind::kNoScheduler;
  }
  return listing;
}

ScheduleListing ScheduleOfList(const std::string& list) {
  ScheduleListing listing = ListSchedules();
  // Matching is by exact string, so the list must be given as the same absolute path it was
  // registered with.
  std::erase_if(listing.schedules,
                [&list](const ListedSchedule& listed) { return listed.list != list; });
  return listing;
}

std::string UnattendedProgramPath() {
  std::error_code error;
  // When /proc/self/exe cannot be read, the path is empty and only the program's bare name is
  // returned.
  const fs::path self = fs::read_symlink("/proc/self/exe", error);
  return (self.parent_path() / kUnattendedProgram).string();
}

}  // namespace vq::schedule
