/*
 * Keeps the last status shown and mirrors it on the window's task bar button through
 * ITaskbarList3. Show records the status, clamped so that 0 <= done <= total. Apply writes it
 * whenever both an interface and a window are there, so a status shown before Connect appears once
 * Connect succeeds.
 */
#include "batch_window/win32/task_bar.h"

#include <algorithm>

namespace vq::batch {

UINT TaskBar::ButtonCreatedMessage() {
  // Registered on the first call and kept: the same name always gives the same message number.
  static const UINT message = RegisterWindowMessageW(L"TaskbarButtonCreated");
  return message;
}

bool TaskBar::Connect(HWND window) {
  // Releases any earlier interface first, so calling Connect again does not leak it.
  Release();
  window_ = window;
  void* list = nullptr;
  if (FAILED(CoCreateInstance(CLSID_TaskbarList, nullptr, CLSCTX_INPROC_SERVER, IID_ITaskbarList3,
                              &list)) ||
      list == nullptr) {
    return false;
  }
  list_ = static_cast<ITaskbarList3*>(list);
  if (FAILED(list_->HrInit())) {
    Release();
    return false;
  }
  Apply();
  return true;
}

void TaskBar::Show(const StatusShown& status) {
  phase_ = status.phase;
  total_ = static_cast<ULONGLONG>(std::max<std::int64_t>(status.total, 0));
  // Negative counts become 0, and done is capped at total: 12 done of 10 shows 10 of 10.
  done_ = std::min(static_cast<ULONGLONG>(std::max<std::int64_t>(status.done, 0)), total_);
  Apply();
}

void TaskBar::Release() {
  if (list_ != nullptr) list_->Release();
  list_ = nullptr;
}

void TaskBar::Apply() {
  if (list_ == nullptr || window_ == nullptr) return;
  // With nothing to count, the button shows no bar at all.
  if (phase_ == StatusShown::Phase::kIdle || total_ == 0) {
    list_->SetProgressState(window_, TBPF_NOPROGRESS);
    return;
  }
  const bool held =
      phase_ == StatusShown::Phase::kPaused || phase_ == StatusShown::Phase::kRateWait;
  list_->SetProgressState(window_, held ? TBPF_PAUSED : TBPF_NORMAL);
  list_->SetProgressValue(window_, done_, total_);
}

}  // namespace vq::batch
