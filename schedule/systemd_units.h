// A schedule as a systemd user timer and the oneshot service it starts: the units' names and
// text, and a unit read back for a listing. Portable text; the files and systemctl are elsewhere.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "schedule/listed_schedule.h"
#include "schedule/schedule.h"

namespace vq::schedule {

// What every unit of ours begins with: a user's other units are never touched.
inline constexpr std::string_view kUnitPrefix = "violation-query-batch-";

// "violation-query-batch-1a2b3c4d": unit names take ASCII letters, digits and ":-_.\" only,
// so the list's own name stays in the description.
[[nodiscard]] std::string UnitName(std::string_view list);

// "*-*-* 06:30:00".
[[nodiscard]] std::string OnCalendar(DailyTime time);

// One word of ExecStart as systemd reads it back: in double quotes, with \ and " escaped and %
// doubled so that no specifier is expanded; in an argument (not in the program's path, which
// systemd takes as it stands) $ is doubled too, so that no variable is.
enum class ExecWord { kProgram, kArgument };
[[nodiscard]] std::string SystemdQuoted(std::string_view word, ExecWord kind = ExecWord::kArgument);

[[nodiscard]] std::string TimerUnit(const Schedule& schedule);
[[nodiscard]] std::string ServiceUnit(const Schedule& schedule);

// The program of a service unit's ExecStart as SystemdQuoted wrote it; nothing for any other
// text.
[[nodiscard]] std::optional<std::string> ReadServiceProgram(std::string_view text);

// The list and time of a timer unit of ours; nothing for any other text.
[[nodiscard]] std::optional<ListedSchedule> ReadTimerUnit(std::string_view text);

}  // namespace vq::schedule
