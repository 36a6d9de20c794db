#include "batch_window/list_schedule.h"

#include <filesystem>

#include "batch_window/batch_texts.h"
#include "batch_window/run_log_file.h"
#include "schedule/user_scheduler.h"
#include "text/gbk_utf8.h"

namespace vq::batch {
namespace {

using schedule::SchedulerResult;

// The list's absolute path, as the scheduler names its run.
std::string AbsoluteList(const std::string& list_path_utf8) {
  namespace fs = std::filesystem;
  std::error_code error;
  const fs::path path =
      fs::absolute(fs::path(std::u8string(list_path_utf8.begin(), list_path_utf8.end())), error);
  const std::u8string absolute =
      (error ? fs::path(list_path_utf8) : path).lexically_normal().u8string();
  return {absolute.begin(), absolute.end()};
}

// What a scheduler that did not do as asked said, in the window's words.
Text NotDoneText(const SchedulerResult& result, const schedule::Schedule& daily) {
  if (result.kind == SchedulerResult::Kind::kNoScheduler) {
    return NoSchedulerText(Utf8ToGbk(schedule::DailyCommand(daily)));
  }
  return ScheduleRefusedText(Utf8ToGbk(result.reason));
}

// The list's last unattended run as the log beside its results tells it.
Text LastRunText(const std::string& list) {
  const auto entry = LastRunLogEntry(RunLogPathFor(list));
  return entry ? LastUnattendedText(*entry) : NeverRunText();
}

// The dialog's state and last run for `list` (absolute), from the scheduler's listing.
ScheduleShown Shown(const std::string& list, const schedule::ScheduleListing& listing) {
  ScheduleShown shown;
  shown.last_run = LastRunText(list);
  if (listing.schedules.empty()) {
    shown.state = listing.result.kind == SchedulerResult::Kind::kNoScheduler ? NoSchedulerHereText()
                                                                             : NotScheduledText();
    return shown;
  }
  const schedule::ListedSchedule& listed = listing.schedules.front();
  shown.scheduled = true;
  shown.hour = listed.time.hour;
  shown.minute = listed.time.minute;
  shown.state = ScheduledText(Text(schedule::ShownTime(listed.time)), Utf8ToGbk(listed.where));
  return shown;
}

}  // namespace

ScheduleShown LookUpSchedule(const std::string& list_path_utf8) {
  const std::string list = AbsoluteList(list_path_utf8);
  return Shown(list, schedule::ScheduleOfList(list));
}

ScheduleShown SaveSchedule(const std::string& list_path_utf8, int hour, int minute,
                           int recheck_days, const std::string& service) {
  schedule::Schedule daily;
  daily.list = AbsoluteList(list_path_utf8);
  daily.time = {hour, minute};
  daily.recheck_days = recheck_days;
  daily.service = service;
  daily.program = schedule::UnattendedProgramPath();
  const auto problem = schedule::ScheduleProblem(daily);
  const SchedulerResult result = problem ? SchedulerResult{} : schedule::Register(daily);
  if (problem || result.kind != SchedulerResult::Kind::kDone) {
    ScheduleShown shown = LookUpSchedule(daily.list);
    shown.said = problem ? ScheduleProblemText(Utf8ToGbk(*problem)) : NotDoneText(result, daily);
    return shown;
  }
  // As saved, not read back: some schedulers (Wine's) keep a task's name but not its trigger.
  const Text time = Text(schedule::ShownTime(daily.time));
  ScheduleShown shown;
  shown.scheduled = true;
  shown.hour = hour;
  shown.minute = minute;
  shown.recheck_days = recheck_days;
  shown.state = ScheduledText(time, Utf8ToGbk(result.where));
  shown.last_run = LastRunText(daily.list);
  shown.said = ScheduleSavedText(time, recheck_days);
  return shown;
}

ScheduleShown RemoveSchedule(const std::string& list_path_utf8) {
  const std::string list = AbsoluteList(list_path_utf8);
  const SchedulerResult result = schedule::Unregister(list);
  ScheduleShown shown = LookUpSchedule(list);
  switch (result.kind) {
    case SchedulerResult::Kind::kDone:
    case SchedulerResult::Kind::kNotScheduled:
      shown.said = ScheduleRemovedText();
      break;
    case SchedulerResult::Kind::kNoScheduler:
    case SchedulerResult::Kind::kRefused:
      shown.said = ScheduleRefusedText(Utf8ToGbk(result.reason));
      break;
  }
  return shown;
}

}  // namespace vq::batch
