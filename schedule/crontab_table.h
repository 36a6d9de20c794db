// A schedule as two lines of the user's crontab: a marker comment that names the list, then the
// job. The table's text in and out; reading and writing it through `crontab` is elsewhere.
// Portable.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/listed_schedule.h"
#include "schedule/schedule.h"

namespace vq::schedule {

// One word for the shell cron hands the job to: in single quotes, with ' written '\'' and %
// written \% (cron turns a bare % into a line end).
[[nodiscard]] std::string CronQuoted(std::string_view word);

// The first word of `text` as CronQuoted wrote it; nothing when it is not such a word.
[[nodiscard]] std::optional<std::string> CronUnquoted(std::string_view text);

// "# 违章批量查询 1a2b3c4d: /home/u/fleet.txt\n30 6 * * * '/usr/bin/...' '--unattended' ...\n"
[[nodiscard]] std::string CrontabEntry(const Schedule& schedule);

// `table` without the entry of `list` (its marker and the line after it); every other line kept.
[[nodiscard]] std::string WithoutEntry(std::string_view table, std::string_view list);

// `table` with the entry of `schedule` in place of any earlier one of its list, at the end.
[[nodiscard]] std::string WithEntry(std::string_view table, const Schedule& schedule);

// Whether `table` holds an entry of `list`.
[[nodiscard]] bool HasEntry(std::string_view table, std::string_view list);

// Every entry of ours in `table`, with the program its job starts.
[[nodiscard]] std::vector<ListedSchedule> CrontabEntries(std::string_view table);

}  // namespace vq::schedule
