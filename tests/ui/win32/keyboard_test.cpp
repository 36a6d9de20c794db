// The window's own keys, sent through the program's message handling as the keyboard queues them.
#include <windows.h>

#include <commctrl.h>

#include <vector>

#include "tests/ui/win32/window_fixture.h"
#include "ui/win32/message_loop.h"

namespace vq::test {
namespace {

// Holds a modifier key down in this thread's key state for as long as it lives.
class HeldModifier {
 public:
  // Setting the high bit, 0x80, marks the key as down in this thread's key state table. A posted
  // key message carries no modifier state of its own, so this is how a test makes Shift, Ctrl or
  // Alt count.
  explicit HeldModifier(BYTE key) : key_(key) { Set(0x80); }
  // Writing 0 releases the key and also clears its toggle bit, so the key ends up fully up
  // whatever its state was before the object existed.
  ~HeldModifier() { Set(0); }

 private:
  // Reads the whole 256-byte table, changes one entry and writes the table back, so every other
  // key keeps its state. Only this thread's view changes, not the physical keyboard.
  void Set(BYTE state) {
    BYTE keys[256];
    GetKeyboardState(keys);
    keys[key_] = state;
    SetKeyboardState(keys);
  }
  BYTE key_;
};

// Counts the key messages that reach a control.
LRESULT CALLBACK CountKeys(HWND control, UINT message, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR counter) {
  // Key-ups are not counted. One posted letter therefore counts 2, its WM_KEYDOWN and the WM_CHAR
  // made from it. The counter's address arrives as the subclass reference data.
  if (message == WM_KEYDOWN || message == WM_CHAR) ++*reinterpret_cast<int*>(counter);
  // Every message still goes on to the control's own procedure, so counting leaves the control's
  // behaviour as it was.
  return DefSubclassProc(control, message, wparam, lparam);
}

// Watchdog callback. Quitting with 99 makes the message loop return 99 instead of 0, so a loop
// that Esc failed to end fails the check instead of hanging the test.
void CALLBACK EndLoopWithAnotherCode(HWND, UINT, UINT_PTR, DWORD) {
  PostQuitMessage(99);
}

// Each test starts from the window that MainWindowTest::SetUp created, activated and painted.
class Keyboard : public MainWindowTest {
 protected:
  // Presses `key` where the focus is and lets the window handle it.
  void Press(WPARAM key) {
    // The key goes to whichever control holds the focus, as the keyboard would deliver it.
    // PumpPending then runs it through the program's message processing, which is where Tab and
    // Esc get their meaning.
    PostKey(GetFocus(), key);
    PumpPending();
  }
  // The Tab cycle the tests expect, starting at the control that has the focus at first. The
  // labels are absent because they have no tab stop.
  std::vector<HWND> FocusOrder() const {
    const Win32WindowHandles& c = Controls();
    return {c.query_button, c.province_combo, c.plate_edit, c.history_list, c.result_list};
  }
};

TEST_F(Keyboard, TheQueryButtonHasTheFocusAtFirst) {
  EXPECT_EQ(GetFocus(), Controls().query_button);
}

TEST_F(Keyboard, TabVisitsTheControlsInFocusOrderAndWrapsAround) {
  const std::vector<HWND> order = FocusOrder();
  // The modulo wraps around: with five controls, step 5 gives index 0, so the fifth Tab must land
  // back on the query button.
  for (std::size_t step = 1; step <= order.size(); ++step) {
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), order[step % order.size()]) << step;
  }
}

TEST_F(Keyboard, ShiftTabVisitsThemBackwards) {
  const std::vector<HWND> order = FocusOrder();
  HeldModifier shift(VK_SHIFT);
  for (std::size_t step = 1; step <= order.size(); ++step) {
    Press(VK_TAB);
    // Counts back from the button: step 1 gives (5 - 1) % 5 = 4, the result list, and step 5 gives
    // 0, the button again.
    EXPECT_EQ(GetFocus(), order[(order.size() - step) % order.size()]) << step;
  }
}

TEST_F(Keyboard, TabSkipsHiddenAndDisabledControls) {
  // The combo is disabled and the edit is hidden, so one Tab from the button must pass over both
  // to reach the history list. Shift+Tab from there must skip them again on the way back.
  EnableWindow(Controls().province_combo, FALSE);
  ShowWindow(Controls().plate_edit, SW_HIDE);
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), Controls().history_list);
  HeldModifier shift(VK_SHIFT);
  Press(VK_TAB);
  EXPECT_EQ(GetFocus(), Controls().query_button);
}

TEST_F(Keyboard, TabNeverReachesTheFocusedControl) {
  int keys = 0;
  // Subclass id 1 passes the local counter as reference data. The subclass is removed at the end,
  // before that stack variable goes away.
  SetWindowSubclass(Controls().plate_edit, CountKeys, 1, reinterpret_cast<DWORD_PTR>(&keys));
  SetFocus(Controls().plate_edit);
  // A letter posted straight to the edit first proves that the counter sees keys reaching it,
  // which gives the zero after Tab its meaning.
  PostKey(Controls().plate_edit, 'A');
  PumpPending();
  EXPECT_EQ(keys, 2);  // the letter's key-down and character arrive
  keys = 0;
  // keys is reset, so only Tab's messages can count. Zero means the message processing took the
  // Tab as navigation before the edit saw it.
  Press(VK_TAB);
  EXPECT_EQ(keys, 0);
  EXPECT_EQ(GetFocus(), Controls().history_list);
  RemoveWindowSubclass(Controls().plate_edit, CountKeys, 1);
}

TEST_F(Keyboard, WithCtrlOrAltTabDoesNothingOfTheWindows) {
  // VK_MENU is the Alt key. Each HeldModifier releases its key at the end of its own pass, so Ctrl
  // and Alt are never held together.
  for (BYTE modifier : {BYTE{VK_CONTROL}, BYTE{VK_MENU}}) {
    HeldModifier held(modifier);
    Press(VK_TAB);
    EXPECT_EQ(GetFocus(), Controls().query_button) << int{modifier};
  }
}

TEST_F(Keyboard, EnterNeitherMovesTheFocusNorDoesAnythingOfTheWindows) {
  SetFocus(Controls().plate_edit);
  // Enter in the edit is treated neither as navigation nor as a press of a default button: the
  // focus stays put and the window still exists.
  Press(VK_RETURN);
  EXPECT_EQ(GetFocus(), Controls().plate_edit);
  EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(Keyboard, EscClosesTheWindowWhateverHasTheFocusAndRunsTheTeardown) {
  // Each pass destroys the window, builds a fresh one, and tabs from the button until the chosen
  // control has the focus. Esc is thereby tried from every stop in the Tab order.
  for (HWND focus : FocusOrder()) {
    window_.reset();
    SetUp();  // a fresh window for each focus
    if (focus != Controls().query_button) {
      const std::vector<HWND> order = FocusOrder();
      for (HWND at : order) {
        if (at == focus) break;
        Press(VK_TAB);
      }
    }
    HWND window = Window();
    // The operations object is taken before Esc so it can still be asked afterwards. Its -1 shows
    // it no longer reaches a control.
    const auto ops = window_->Ops();
    Press(VK_ESCAPE);
    // Destruction can take several rounds of messages, so the window is polled for up to 2000 ms.
    EXPECT_TRUE(PumpUntil([&] { return !IsWindow(window); }, 2000));
    EXPECT_EQ(ops->ProvinceSelection(), -1);  // the operations know the window is gone
    EXPECT_EQ(MainWindow::LiveCount(), 0);
  }
}

TEST_F(Keyboard, ShiftEscDoesNotClose) {
  HeldModifier shift(VK_SHIFT);
  // With Shift held, Esc must leave the window in place.
  Press(VK_ESCAPE);
  EXPECT_TRUE(IsWindow(Window()));
}

TEST_F(Keyboard, EscEndsTheMessageLoopWithExitCodeZero) {
  // The Esc is posted before the loop starts, so RunMessageLoop itself dispatches it, and the
  // loop's return value is what is checked.
  PostKey(Controls().plate_edit, VK_ESCAPE);
  // Should the loop not end, this timer ends it with another code.
  const UINT_PTR watchdog = SetTimer(nullptr, 0, kWaitLimitMs, EndLoopWithAnotherCode);
  EXPECT_EQ(RunMessageLoop(), 0);
  KillTimer(nullptr, watchdog);
  EXPECT_EQ(MainWindow::LiveCount(), 0);
}

TEST_F(Keyboard, TheFocusComesBackAfterTheWindowWasInactive) {
  SetFocus(Controls().plate_edit);
  // A second top-level popup with no owner, used only to take the activation away.
  HWND other = CreateWindowExW(0, L"STATIC", L"other", WS_POPUP | WS_VISIBLE, 0, 0, 50, 50, nullptr,
                               nullptr, GetModuleHandleW(nullptr), nullptr);
  SetActiveWindow(other);
  EXPECT_TRUE(PumpUntil([&] { return GetActiveWindow() == other; }));
  // Losing the activation takes the focus off the edit.
  EXPECT_NE(GetFocus(), Controls().plate_edit);
  SetActiveWindow(Window());
  // On reactivation, the focus must go back to the control that last had it rather than to the
  // first tab stop.
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == Controls().plate_edit; }));
  DestroyWindow(other);
}

TEST_F(Keyboard, MinimisingAndRestoringKeepsTheRowsTheSizeAndTheFocus) {
  // One history row is added so the test can show that minimising and restoring keep the list
  // contents.
  Ops().AppendHistoryRow();
  SetFocus(Controls().plate_edit);
  ShowWindow(Window(), SW_MINIMIZE);
  EXPECT_TRUE(PumpUntil([&] { return IsIconic(Window()) != FALSE; }));
  ShowWindow(Window(), SW_RESTORE);
  // Restored once it is no longer iconic and has been activated again (the focus comes back then).
  EXPECT_TRUE(PumpUntil([&] { return !IsIconic(Window()) && GetActiveWindow() == Window(); }));
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == Controls().plate_edit; }));
  EXPECT_EQ(ListItemCount(Controls().history_list), 1);
  RECT outer;
  GetWindowRect(Window(), &outer);
  // Same outer size as at start, which the window-shape tests also check.
  EXPECT_EQ(outer.right - outer.left, 383);
  EXPECT_EQ(outer.bottom - outer.top, 241);
}

TEST_F(Keyboard, KeysFromTheKeyboardDeviceTakeTheSameWay) {
  // SendInput feeds the foreground thread's queue, so the window must be in the foreground first
  // or the keys go elsewhere.
  SetForegroundWindow(Window());
  ASSERT_TRUE(PumpUntil([&] { return GetForegroundWindow() == Window(); }));
  INPUT keys[4] = {};
  // Two complete Tab presses, each a key-down followed by a key-up.
  const WORD sequence[4][2] = {
      {VK_TAB, 0}, {VK_TAB, KEYEVENTF_KEYUP}, {VK_TAB, 0}, {VK_TAB, KEYEVENTF_KEYUP}};
  for (int i = 0; i < 4; ++i) {
    keys[i].type = INPUT_KEYBOARD;
    keys[i].ki.wVk = sequence[i][0];
    keys[i].ki.dwFlags = sequence[i][1];
  }
  ASSERT_EQ(SendInput(4, keys, sizeof(INPUT)), 4u);
  // Two Tabs from the button end on the edit, the third stop in the order. This route passes
  // through the real input queue rather than through posted messages.
  EXPECT_TRUE(PumpUntil([&] { return GetFocus() == Controls().plate_edit; }, 3000));
}

}  // namespace
}  // namespace vq::test
