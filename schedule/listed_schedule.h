// A schedule as a scheduler holds it, read back for a listing. Portable.
#pragma once

#include <string>

#include "schedule/schedule.h"

namespace vq::schedule {

struct ListedSchedule {
  std::string name;  // ScheduleName of its list
  std::string list;  // the list's absolute path
  DailyTime time;
  std::string where;    // where it is registered, in words: "crontab", a unit file's path, ...
  std::string program;  // the program it starts, as registered; empty when it cannot be read
  friend bool operator==(const ListedSchedule&, const ListedSchedule&) = default;
};

}  // namespace vq::schedule
