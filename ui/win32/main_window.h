// MainWindow on Win32: the program's one window, its seven controls, its keys and its events.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "platform/handle_owners_win32.h"
#include "text/text.h"
#include "ui/main_window_setup.h"
#include "ui/query_worker.h"
#include "ui/win32/window_ops.h"

namespace vq {

inline constexpr wchar_t kMainWindowClassName[] = L"VqMainWindow";

class MainWindow {
 public:
  // Registers the classes, creates the window hidden with its controls, runs the created event and
  // shows the window unless the event destroyed it. nullptr when the window cannot be created.
  // The window's thread (the one that will run the message loop); the caller owns the object,
  // which must outlive the window's messages (the destructor destroys a window still there).
  [[nodiscard]] static std::unique_ptr<MainWindow> Create(MainWindowSetup setup);
  ~MainWindow();
  MainWindow(const MainWindow&) = delete;
  MainWindow& operator=(const MainWindow&) = delete;

  // The window and its controls; all null once the window is destroyed. The window's thread.
  [[nodiscard]] const Win32WindowHandles& Controls() const { return controls_; }
  [[nodiscard]] HWND Handle() const { return controls_.window; }

  // The operations on the controls, shared with the workers; they outlive the window.
  [[nodiscard]] std::shared_ptr<MainWindowOps> Ops() const { return ops_; }

  // The keys the window handles itself, looked at before the message is dispatched: true when the
  // key was taken and must not reach the control. The window's thread, from the message loop.
  bool TakeKey(const MSG& message);

  // The window of ours that `any` belongs to (itself or one of its controls); null when none.
  [[nodiscard]] static MainWindow* Owning(HWND any);

  // How many windows of ours exist now. The window's thread.
  [[nodiscard]] static int LiveCount();

 private:
  explicit MainWindow(MainWindowSetup setup);
  static bool RegisterWindowClass(HINSTANCE instance);
  bool CreateWindowAndControls();
  bool CreateControls();
  void ApplyStackingOrder();
  // The control after (or before) `from` in the focus order that is visible and enabled.
  [[nodiscard]] HWND NextFocusable(HWND from, bool forward) const;
  void MoveFocus(bool forward);
  void RememberFocus(HWND focus);  // when it is one of the controls
  void RestoreFocus();
  void TearDown();

  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);

  MainWindowSetup setup_;
  Win32WindowHandles controls_;
  std::shared_ptr<Win32WindowOps> ops_;
  std::unique_ptr<QueryWorkers> workers_;
  win32::UniqueIcon big_icon_;
  win32::UniqueIcon small_icon_;
  win32::UniqueGdi<HFONT> plate_font_;
  HWND remembered_focus_ = nullptr;
};

}  // namespace vq
