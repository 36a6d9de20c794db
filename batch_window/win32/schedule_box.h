// The 定时查询 dialog on Windows: the list's daily run, its time (a time picker) and the days
// before a new round (a number with arrows), the office robot's address and signing secret (the
// secret never shown: an empty box says 已保存), its last run, what the last change came to, and
// 保存, 取消定时, 关闭 (also Esc); for a broken schedule 修复 and 删除. A window of its own that
// keeps its owner disabled while it is open, as the bad lines' question does; 保存 and 取消定时 go
// to the session, whose answer comes back through ShowInScheduleBox.
#pragma once

#include <windows.h>

#include "batch_window/batch_session.h"
#include "batch_window/list_schedule.h"

namespace vq::batch {

inline constexpr int kScheduleStateId = 110;
inline constexpr int kScheduleLastRunId = 111;
inline constexpr int kScheduleTimeId = 112;  // the time picker
inline constexpr int kRecheckDaysId = 113;   // the days' box
inline constexpr int kRecheckDaysArrowsId = 114;
inline constexpr int kScheduleSaidId = 115;
inline constexpr int kSaveScheduleId = 116;
inline constexpr int kRemoveScheduleId = 117;  // 关闭 is IDCANCEL
inline constexpr int kRobotAddressId = 118;
inline constexpr int kRobotSecretId = 119;
inline constexpr int kRepairScheduleId = 120;  // shown for a broken schedule only

// Opens the dialog over `owner`, its buttons waiting for the session's first answer. Null when it
// cannot be made. The window's thread; it lives until it is closed or its owner goes.
HWND OpenScheduleBox(HWND owner, BatchSession& session);

// Shows the schedule in the open dialog; its buttons take input again.
void ShowInScheduleBox(HWND box, const ScheduleShown& shown);

// Whether `window` is such a dialog (for the message loop's dialog keys).
[[nodiscard]] bool IsScheduleBox(HWND window);

}  // namespace vq::batch
