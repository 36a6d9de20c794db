// A list's daily unattended run, as a value: what the front ends fill in and every scheduler
// registers. Portable; any thread.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vq::schedule {

inline constexpr int kDefaultRecheckDays = 30;

struct DailyTime {
  int hour = 6;
  int minute = 30;
  friend bool operator==(const DailyTime&, const DailyTime&) = default;
};

struct Schedule {
  std::string list;  // the list file's absolute path, UTF-8
  DailyTime time;    // local time of day
  int recheck_days = kDefaultRecheckDays;
  std::string service;  // HOST[:PORT], empty: the program's own
  std::string program;  // the unattended program's absolute path, UTF-8
};

// "HH:MM" (or "H:MM") from 00:00 to 23:59; nothing for anything else.
[[nodiscard]] std::optional<DailyTime> ReadDailyTime(std::string_view text);
// "06:30".
[[nodiscard]] std::string ShownTime(DailyTime time);

// The name of the unattended program, found beside the program that schedules it.
inline constexpr std::string_view kUnattendedProgram = "violation-query-batch";

// A short, stable fingerprint of the list's path: 8 hex digits, the same on every run.
[[nodiscard]] std::string ListFingerprint(std::string_view list);

// What every schedule's name begins with, and only ours.
inline constexpr std::string_view kNamePrefix = "违章批量查询 - ";

// The name a person sees: "违章批量查询 - fleet - 1a2b3c4d", the list's file name without its
// extension; characters no scheduler takes in a name (\ / : * ? " < > | and controls) become _.
[[nodiscard]] std::string ScheduleName(std::string_view list);

// The arguments after the program: --unattended LIST --recheck-after 30d [--service HOST:PORT].
[[nodiscard]] std::vector<std::string> UnattendedArguments(const Schedule& schedule);

// The program and its arguments as one line a person can type, each word in double quotes when it
// holds anything but letters, digits and / \ . _ : -: for a user without a scheduler.
[[nodiscard]] std::string DailyCommand(const Schedule& schedule);

// Why the schedule cannot be registered (a path that is not absolute on this system or holds a
// control character, days out of range); nothing when it can.
[[nodiscard]] std::optional<std::string> ScheduleProblem(const Schedule& schedule);

}  // namespace vq::schedule
