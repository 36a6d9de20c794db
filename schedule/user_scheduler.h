// The system's own scheduler, for the current user: registers, removes and lists the daily runs of
// lists. One implementation per platform: the Task Scheduler through COM (_win32); a systemd user
// timer where a user manager runs, else the crontab (_posix). Nothing needs an administrator or a
// password. Blocks while the system answers; any thread; no exception leaves these functions.
#pragma once

#include <string>
#include <vector>

#include "schedule/listed_schedule.h"
#include "schedule/schedule.h"

namespace vq::schedule {

struct SchedulerResult {
  enum class Kind {
    kDone,
    kNotScheduled,  // removal: the list has no schedule here
    kNoScheduler,   // no scheduler this user can register with
    kRefused,       // the system refused: `reason` says why, in its words
  };
  Kind kind = Kind::kDone;
  std::string where;   // kDone: where it is (or was) registered, in words
  std::string reason;  // kRefused: the system's reason
};

// Registers the daily run, replacing any earlier one of the same list. Check ScheduleProblem first.
[[nodiscard]] SchedulerResult Register(const Schedule& schedule);

// Removes the daily run of `list` (its absolute path).
[[nodiscard]] SchedulerResult Unregister(const std::string& list);

struct ScheduleListing {
  SchedulerResult result;
  std::vector<ListedSchedule> schedules;  // this user's, every scheduler's
};
[[nodiscard]] ScheduleListing ListSchedules();

// The daily run of `list` (its absolute path), looked up by its name: none or one. This is what
// a window shows for the list it has open; it also works where a scheduler cannot enumerate its
// tasks (Wine's Task Scheduler finds a task by its name only).
[[nodiscard]] ScheduleListing ScheduleOfList(const std::string& list);

// The unattended program beside the running one, absolute, UTF-8.
[[nodiscard]] std::string UnattendedProgramPath();

}  // namespace vq::schedule
