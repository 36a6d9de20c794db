// The daily unattended run of the list a batch window has open, as the 定时查询 dialog shows and
// changes it: looked up, registered (or replaced) and removed through the system's scheduler for
// this user. Each call blocks while the system answers: call it off the window's thread.
#pragma once

#include <string>

#include "text/text.h"

namespace vq::batch {

// What the dialog shows.
struct ScheduleShown {
  bool scheduled = false;
  int hour = 6;  // the daily time; the default when not scheduled
  int minute = 30;
  int recheck_days = 30;
  Text state;     // GBK: 已定时：每天 06:30 自动查询（crontab） / 尚未定时。
  Text last_run;  // GBK: 上次自动查询：… / 还没有自动查询过。
  Text said;      // GBK: the answer to the last change; empty when none was made
  // The scheduler's entry starts a program or names a list that is no longer there: `state`
  // says which, and saving again (修复) registers this program and list in its place.
  bool broken = false;
  Text robot_address;  // GBK: the office robot saved for the list; empty when none is
  bool secret_saved = false;
  friend bool operator==(const ScheduleShown&, const ScheduleShown&) = default;
};

// The list's schedule (by its absolute path) as the scheduler holds it, and its last run.
[[nodiscard]] ScheduleShown LookUpSchedule(const std::string& list_path_utf8);
// The scheduler's part alone (scheduled, time, state, broken): what the status line needs when a
// list opens, without reading the run log or the robot's settings.
[[nodiscard]] ScheduleShown LookUpScheduleState(const std::string& list_path_utf8);

// The office robot as typed in the dialog (UTF-8): an empty address tells no robot; an empty
// secret keeps the one saved.
struct RobotChoice {
  std::string address;
  std::string secret;
};

// Registers the list's daily run at hour:minute, a new round after `recheck_days`, asking
// `service` (HOST[:PORT]; empty: the program's own); replaces an earlier one, a broken one too.
// The robot is checked first (an address of no known robot registers nothing), then kept in this
// user's settings, never in the scheduler's command line.
[[nodiscard]] ScheduleShown SaveSchedule(const std::string& list_path_utf8, int hour, int minute,
                                         int recheck_days, const std::string& service,
                                         const RobotChoice& robot);

// Removes the daily run and the robot saved with it.
[[nodiscard]] ScheduleShown RemoveSchedule(const std::string& list_path_utf8);

}  // namespace vq::batch
