/*
 * Builds a schedule's Task Scheduler definition and its XML, and reads a schedule back from the
 * description text alone. The description holds kDescriptionStart, the five-character time,
 * kDescriptionList and the list path, in that order, which is exactly the layout
 * ReadTaskDescription expects. Every value placed in the XML goes through MarkupEscaped inside
 * Element.
 */
#include "schedule/task_definition.h"

#include "text/markup_escaped.h"

namespace vq::schedule {
namespace {

constexpr std::string_view kDescriptionStart = "每天 ";
constexpr std::string_view kDescriptionList = " 检查名单 ";

std::string Element(std::string_view name, std::string_view value) {
  return "<" + std::string(name) + ">" + MarkupEscaped(value) + "</" + std::string(name) + ">";
}

std::string Flag(bool value) {
  return value ? "true" : "false";
}

}  // namespace

std::string WindowsQuoted(std::string_view argument) {
  // A non-empty argument with no space, tab or quote is returned as it stands; an empty one falls
  // through and becomes "".
  if (!argument.empty() && argument.find_first_of(" \t\"") == std::string_view::npos) {
    return std::string(argument);
  }
  std::string quoted = "\"";
  std::size_t backslashes = 0;
  for (const char c : argument) {
    if (c == '\\') {
      ++backslashes;
      continue;
    }
    // Backslashes before a quote are doubled, and the quote escaped; elsewhere they are literal.
    quoted.append(c == '"' ? backslashes * 2 + 1 : backslashes, '\\');
    backslashes = 0;
    quoted += c;
  }
  // Before the closing quote they are doubled too, so that it still closes.
  quoted.append(backslashes * 2, '\\');
  return quoted + "\"";
}

TaskDefinition TaskDefinitionOf(const Schedule& schedule) {
  TaskDefinition task;
  const std::string time = ShownTime(schedule.time);
  task.name = ScheduleName(schedule.list);
  task.description =
      std::string(kDescriptionStart) + time + std::string(kDescriptionList) + schedule.list;
  // A day long past: the trigger repeats daily from it at that local time.
  task.start_boundary = "2000-01-01T" + time + ":00";
  task.command = schedule.program;
  for (const std::string& argument : UnattendedArguments(schedule)) {
    // The arguments are joined by single spaces into the one command line that the task stores.
    if (!task.arguments.empty()) task.arguments += ' ';
    task.arguments += WindowsQuoted(argument);
  }
  return task;
}

std::string TaskXml(const TaskDefinition& task) {
  // The header, version, RunLevel and Enabled values are literal; only the definition's fields
  // vary.
  return "<?xml version=\"1.0\" encoding=\"UTF-16\"?>\n"
         "<Task version=\"1.2\" "
         "xmlns=\"http://schemas.microsoft.com/windows/2004/02/mit/task\">\n"
         "<RegistrationInfo>" +
         Element("Description", task.description) +
         "</RegistrationInfo>\n"
         "<Triggers><CalendarTrigger>" +
         Element("StartBoundary", task.start_boundary) + Element("Enabled", "true") +
         "<ScheduleByDay>" + Element("DaysInterval", std::to_string(task.days_interval)) +
         "</ScheduleByDay></CalendarTrigger></Triggers>\n"
         "<Principals><Principal id=\"Author\">" +
         Element("LogonType", task.logon_type) + Element("RunLevel", "LeastPrivilege") +
         "</Principal></Principals>\n"
         "<Settings>" +
         Element("MultipleInstancesPolicy", task.multiple_instances) +
         Element("DisallowStartIfOnBatteries", Flag(task.disallow_start_if_on_batteries)) +
         Element("StopIfGoingOnBatteries", Flag(task.stop_if_going_on_batteries)) +
         Element("StartWhenAvailable", Flag(task.start_when_available)) +
         Element("Enabled", "true") +
         "</Settings>\n"
         "<Actions Context=\"Author\"><Exec>" +
         Element("Command", task.command) + Element("Arguments", task.arguments) +
         "</Exec></Actions>\n"
         "</Task>\n";
}

std::optional<ListedSchedule> ReadTaskDescription(std::string_view description) {
  if (!description.starts_with(kDescriptionStart)) return std::nullopt;
  description.remove_prefix(kDescriptionStart.size());
  // Exactly five characters are read as the time, which fits the two-digit hours ShownTime writes.
  // Everything after the list marker is taken whole as the list path, spaces included.
  const std::optional<DailyTime> time = ReadDailyTime(description.substr(0, 5));
  if (!time || !description.substr(5).starts_with(kDescriptionList)) return std::nullopt;
  const std::string_view list = description.substr(5 + kDescriptionList.size());
  // The name is recomputed from the list, matching what TaskDefinitionOf registered.
  return ListedSchedule{ScheduleName(list), std::string(list), *time, {}, {}};
}

}  // namespace vq::schedule
