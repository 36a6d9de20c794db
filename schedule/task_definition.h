// A schedule as a Task Scheduler task of the current user: the definition as a value, so that what
// is registered can be checked on any platform, and its XML text for ITaskFolder::RegisterTask.
// Portable.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "schedule/listed_schedule.h"
#include "schedule/schedule.h"

namespace vq::schedule {

struct TaskDefinition {
  std::string name;            // the task's name in the root folder
  std::string description;     // names the time and the list, read back for a listing
  std::string start_boundary;  // the daily trigger's first time, local: "2000-01-01T06:30:00"
  int days_interval = 1;
  bool start_when_available = true;  // a missed time runs as soon as it can
  // The scheduler's defaults refuse to start on batteries: a laptop would never run it.
  bool disallow_start_if_on_batteries = false;
  bool stop_if_going_on_batteries = false;
  // Runs as the logged-on user with that user's token: no password is stored.
  std::string logon_type = "InteractiveToken";
  std::string multiple_instances = "IgnoreNew";  // a long list never runs twice at once
  std::string command;                           // the program's path
  std::string arguments;  // one command line, quoted as the program reads it back
};

// One argument quoted as the C runtime's command-line reader takes it apart again: in double
// quotes when it holds a space, a tab or a quote (or is empty), backslashes before a quote doubled.
[[nodiscard]] std::string WindowsQuoted(std::string_view argument);

[[nodiscard]] TaskDefinition TaskDefinitionOf(const Schedule& schedule);

// The Task Scheduler 2.0 XML of the definition, UTF-8 (converted to UTF-16 for the call).
[[nodiscard]] std::string TaskXml(const TaskDefinition& task);

// The list and time a description of ours names; nothing for any other text.
[[nodiscard]] std::optional<ListedSchedule> ReadTaskDescription(std::string_view description);

}  // namespace vq::schedule
