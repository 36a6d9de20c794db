/*
 * Writes the text of a list's systemd timer and service units and reads two values back from them.
 * Both units open with the same header, whose "# List: " line carries the list path that
 * ReadTimerUnit takes back; the timer's calendar line carries the time. The service's ExecStart is
 * built with SystemdQuoted, which ReadServiceProgram undoes for the program word.
 */
#include "schedule/systemd_units.h"

#include "schedule/unit_lines.h"

namespace vq::schedule {
namespace {

constexpr std::string_view kListKey = "# List: ";
constexpr std::string_view kCalendarKey = "OnCalendar=*-*-* ";
constexpr std::string_view kExecKey = "ExecStart=";

std::string Header(const Schedule& schedule) {
  return "# Written by violation-query-cli --schedule; scheduling the list again replaces it.\n" +
         std::string(kListKey) + schedule.list +
         "\n[Unit]\nDescription=" + ScheduleName(schedule.list) + "\n";
}

}  // namespace

// Only the fingerprint varies, so scheduling the same list again yields the same unit name and
// overwrites its files.
std::string UnitName(std::string_view list) {
  return std::string(kUnitPrefix) + ListFingerprint(list);
}

std::string OnCalendar(DailyTime time) {
  return "*-*-* " + ShownTime(time) + ":00";
}

std::string SystemdQuoted(std::string_view word, ExecWord kind) {
  std::string quoted = "\"";
  for (const char c : word) {
    if (c == '\\' || c == '"') quoted += '\\';
    // Example: 50% becomes "50%%" and a"b becomes "a\"b"; $HOME becomes "$$HOME" as an argument
    // but stays "$HOME" as the program.
    if (c == '%' || (c == '$' && kind == ExecWord::kArgument)) quoted += c;
    quoted += c;
  }
  return quoted + "\"";
}

std::string TimerUnit(const Schedule& schedule) {
  // Persistent: a time missed while the machine was off is run at the next start.
  return Header(schedule) + "\n[Timer]\nOnCalendar=" + OnCalendar(schedule.time) +
         "\nPersistent=true\n\n[Install]\nWantedBy=timers.target\n";
}

std::string ServiceUnit(const Schedule& schedule) {
  std::string exec = SystemdQuoted(schedule.program, ExecWord::kProgram);
  for (const std::string& argument : UnattendedArguments(schedule)) {
    exec += " " + SystemdQuoted(argument);
  }
  return Header(schedule) + "\n[Service]\nType=oneshot\n" + std::string(kExecKey) + exec + "\n";
}

std::optional<std::string> ReadServiceProgram(std::string_view text) {
  const std::optional<std::string_view> exec = ValueAfter(text, kExecKey);
  if (!exec || !exec->starts_with('"')) return std::nullopt;
  std::string program;
  for (std::size_t i = 1; i < exec->size(); ++i) {
    const char c = (*exec)[i];
    if (c == '"') return program;
    const bool escaped = (c == '\\' || c == '%') && i + 1 < exec->size() && (*exec)[i + 1] == c;
    const bool quote = c == '\\' && i + 1 < exec->size() && (*exec)[i + 1] == '"';
    if (escaped || quote) ++i;
    program += (*exec)[i];
  }
  return std::nullopt;  // never closed
}

std::optional<ListedSchedule> ReadTimerUnit(std::string_view text) {
  const std::optional<std::string_view> list = ValueAfter(text, kListKey);
  const std::optional<std::string_view> calendar = ValueAfter(text, kCalendarKey);
  if (!list || !calendar || !calendar->ends_with(":00")) return std::nullopt;
  // "06:30:00" loses its last three characters to give "06:30". The name is rebuilt from the list
  // rather than read from the Description line, and the last two fields stay empty for the caller
  // to fill.
  const std::optional<DailyTime> time = ReadDailyTime(calendar->substr(0, calendar->size() - 3));
  if (!time) return std::nullopt;
  return ListedSchedule{ScheduleName(*list), std::string(*list), *time, {}, {}};
}

}  // namespace vq::schedule
