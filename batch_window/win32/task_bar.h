// The window's button on the task bar: a run's progress in it, paused or waiting out the rate
// limit shown as paused. Everything here fails softly: a system without the task bar's interface
// (or without COM) simply shows nothing.
#pragma once

#include <windows.h>

#include <shobjidl.h>

#include "batch_window/batch_view.h"

namespace vq::batch {

class TaskBar {
 public:
  TaskBar() = default;
  ~TaskBar() { Release(); }
  TaskBar(const TaskBar&) = delete;
  TaskBar& operator=(const TaskBar&) = delete;

  // The message the shell sends a window once its task bar button exists.
  [[nodiscard]] static UINT ButtonCreatedMessage();

  // The button of `window` exists now: takes the task bar's interface and shows what was last
  // shown. False when the system offers none. The window's thread, with COM started on it.
  bool Connect(HWND window);
  // What the button shows for `status`; remembered while not connected. The window's thread.
  void Show(const StatusShown& status);
  void Release();

 private:
  void Apply();

  HWND window_ = nullptr;
  ITaskbarList3* list_ = nullptr;
  StatusShown::Phase phase_ = StatusShown::Phase::kIdle;
  ULONGLONG done_ = 0;
  ULONGLONG total_ = 0;
};

}  // namespace vq::batch
