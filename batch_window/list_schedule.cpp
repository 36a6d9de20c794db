#include "batch_window/list_schedule.h"

#include <filesystem>
#include <optional>
#include <variant>

#include "batch_window/batch_texts.h"
#include "batch_window/private_files.h"
#include "batch_window/robot_settings.h"
#include "batch_window/run_log_file.h"
#include "batch_window/schedule_robot_texts.h"
#include "notify/robot_address.h"
#include "schedule/user_scheduler.h"
#include "text/gbk_utf8.h"

namespace vq::batch {
namespace {

using schedule::SchedulerResult;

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

bool Exists(const std::string& path_utf8) {
  std::error_code error;
  return std::filesystem::exists(
      std::filesystem::path(std::u8string(path_utf8.begin(), path_utf8.end())), error);
}

// What is wrong with a listed schedule: the program it starts or its list is gone.
std::optional<Text> Broken(const schedule::ListedSchedule& listed) {
  if (!listed.program.empty() && !Exists(listed.program)) return BrokenProgramText();
  if (!Exists(listed.list)) return BrokenListText();
  return std::nullopt;
}

// The scheduler's part of what the dialog shows, from its listing for one list.
ScheduleShown StateShown(const schedule::ScheduleListing& listing) {
  ScheduleShown shown;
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
  if (auto broken = Broken(listed)) {
    shown.broken = true;
    shown.state = std::move(*broken);
  }
  return shown;
}

// The dialog's state and last run for `list` (absolute), from the scheduler's listing, and the
// robot saved for it.
ScheduleShown Shown(const std::string& list, const schedule::ScheduleListing& listing) {
  ScheduleShown shown = StateShown(listing);
  shown.last_run = LastRunText(list);
  if (const auto robot = LoadRobotSettings(UserSettingsFolder(), list)) {
    shown.robot_address = Utf8ToGbk(robot->address);
    shown.secret_saved = !robot->secret.empty();
  }
  return shown;
}

// The robot to keep for `list` as the dialog chose it: nothing for none; the refusal, in the
// window's words, for an address of no known robot or a signing robot with no secret.
struct RobotToKeep {
  std::optional<RobotSettings> robot;
  Text refusal;
};

RobotToKeep RobotFor(const std::string& list, const RobotChoice& choice) {
  if (choice.address.empty()) return {};
  auto read = notify::ReadRobotAddress(choice.address);
  if (const auto* refused = std::get_if<notify::AddressRefusal>(&read)) {
    return {std::nullopt, RobotRefusedText(Utf8ToGbk(refused->reason))};
  }
  const notify::Robot robot = std::get<notify::RobotAddress>(read).robot;
  RobotSettings kept{choice.address, choice.secret};
  if (robot == notify::Robot::kWeCom) {
    kept.secret.clear();  // 企业微信 signs nothing
  } else if (kept.secret.empty()) {
    const auto saved = LoadRobotSettings(UserSettingsFolder(), list);
    if (saved) kept.secret = saved->secret;
    if (kept.secret.empty()) {
      return {std::nullopt, RobotNeedsSecretText(Utf8ToGbk(std::string(notify::RobotName(robot))))};
    }
  }
  return {std::move(kept), {}};
}

}  // namespace

ScheduleShown LookUpSchedule(const std::string& list_path_utf8) {
  const std::string list = AbsoluteListPath(list_path_utf8);
  return Shown(list, schedule::ScheduleOfList(list));
}

ScheduleShown LookUpScheduleState(const std::string& list_path_utf8) {
  return StateShown(schedule::ScheduleOfList(AbsoluteListPath(list_path_utf8)));
}

ScheduleShown SaveSchedule(const std::string& list_path_utf8, int hour, int minute,
                           int recheck_days, const std::string& service, const RobotChoice& robot) {
  schedule::Schedule daily;
  daily.list = AbsoluteListPath(list_path_utf8);
  RobotToKeep keep = RobotFor(daily.list, robot);
  if (!keep.refusal.Empty()) {
    // What was chosen stays in the boxes, to be put right.
    ScheduleShown shown = LookUpSchedule(daily.list);
    shown.hour = hour;
    shown.minute = minute;
    shown.recheck_days = recheck_days;
    shown.robot_address = Utf8ToGbk(robot.address);
    shown.said = std::move(keep.refusal);
    return shown;
  }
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
  const std::filesystem::path settings = UserSettingsFolder();
  if (keep.robot) {
    if (auto not_saved = SaveRobotSettings(settings, daily.list, *keep.robot)) {
      shown.said = RobotNotSavedText(Utf8ToGbk(*not_saved));
      return shown;
    }
    shown.robot_address = Utf8ToGbk(keep.robot->address);
    shown.secret_saved = !keep.robot->secret.empty();
  } else {
    RemoveRobotSettings(settings, daily.list);
  }
  return shown;
}

ScheduleShown RemoveSchedule(const std::string& list_path_utf8) {
  const std::string list = AbsoluteListPath(list_path_utf8);
  const SchedulerResult result = schedule::Unregister(list);
  if (result.kind == SchedulerResult::Kind::kDone ||
      result.kind == SchedulerResult::Kind::kNotScheduled) {
    RemoveRobotSettings(UserSettingsFolder(), list);
  }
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
