// The command line of violation-query-cli, read with CLI11.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "list_engine/input/answered_records.h"
#include "list_engine/pacing.h"
#include "list_engine/rounds.h"
#include "notify/robot_address.h"
#include "schedule/schedule.h"
#include "text/text.h"

namespace vq::cli {

using list::Clock;
using list::Pacing;
using list::RecordFormat;
using list::RoundRule;

// What the command line does with the system's scheduler instead of asking.
enum class ScheduleAction {
  kNone,
  kSchedule,    // --schedule HH:MM: register the list's daily unattended run
  kUnschedule,  // --unschedule: remove it
  kList,        // --schedules: list this user's
};

struct Options {
  std::vector<std::string> plates;  // typed plates (UTF-8); used when `batch` is empty
  std::string batch;                // the list file, "-" for standard input
  bool skip_invalid = false;
  RecordFormat format = RecordFormat::kCsv;
  std::string out;       // the records' file; empty: standard output
  RoundRule round_rule;  // with `out`: whether the run goes on with the file's latest round
  Pacing pacing;
  int jobs = 1;
  Text endpoint;  // from --service, or the build's
  std::int32_t timeout_ms = 18000;
  ScheduleAction schedule_action = ScheduleAction::kNone;
  schedule::DailyTime schedule_time;                 // with kSchedule
  int recheck_days = schedule::kDefaultRecheckDays;  // with kSchedule
  std::string service;  // --service as given, for the scheduled run; empty: the program's own
  // --export-xlsx: the workbook written from the list and `out`, instead of asking.
  std::string export_book;
  // The office robot told of the round's news at the end of a list run, when given.
  std::optional<notify::RobotAddress> notify_robot;
};

// What the command line ends in when it is not a run: --help, --version or a usage error. The
// text goes to standard output with exit code 0, or to standard error with kExitUsage.
struct OptionsExit {
  int exit_code = 0;
  std::string text;
};

// `arguments` without the program's name, UTF-8. Any thread.
[[nodiscard]] std::variant<Options, OptionsExit> ReadOptions(
    const std::vector<std::string>& arguments);

}  // namespace vq::cli
