// The names assistive technology reads for the batch window's controls, asked as a screen reader
// asks: the accessible object of each control's window and its name; and the keyboard reaching
// every control.
#include <windows.h>

#include <oleacc.h>

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "batch_window/batch_texts.h"
#include "tests/batch_window/win32/batch_window_driver.h"
#include "ui/win32/gbk_wide.h"

namespace vq::test {
namespace {

using batch::Action;

std::wstring AccessibleName(HWND control) {
  IAccessible* object = nullptr;
  if (FAILED(AccessibleObjectFromWindow(control, static_cast<DWORD>(OBJID_CLIENT),
                                        __uuidof(IAccessible),
                                        reinterpret_cast<void**>(&object))) ||
      object == nullptr) {
    return L"(none)";
  }
  VARIANT self;
  VariantInit(&self);
  self.vt = VT_I4;
  self.lVal = CHILDID_SELF;
  BSTR text = nullptr;
  std::wstring name;
  if (object->get_accName(self, &text) == S_OK && text != nullptr) {
    name.assign(text, SysStringLen(text));
  }
  SysFreeString(text);
  object->Release();
  return name;
}

class BatchWindowAccess : public ::testing::Test {
 protected:
  void SetUp() override {
    window_ = OpenWin32BatchWindow({"violation-query-batch"});
    ASSERT_NE(window_, nullptr);
  }
  std::unique_ptr<Win32BatchWindow> window_;
};

TEST_F(BatchWindowAccess, EveryControlIsNamedAsAScreenReaderSpeaksIt) {
  const batch::BatchControls& c = window_->Controls();
  struct Case {
    HWND control;
    Text name;
  };
  std::vector<Case> cases;
  for (int i = 0; i < batch::kActionCount; ++i) {
    const auto action = static_cast<Action>(i);
    cases.push_back({c.Button(action), batch::ActionText(action)});
  }
  cases.push_back({c.filter, batch::FilterLabel()});
  cases.push_back({c.pause, batch::PauseLabel()});
  cases.push_back({c.rate_wait, batch::RateWaitLabel()});
  cases.push_back({c.retries, batch::RetriesLabel()});
  cases.push_back({c.table, batch::TableName()});
  cases.push_back({c.progress, batch::ProgressName()});
  cases.push_back({c.status, batch::StatusLineName()});
  cases.push_back({c.summary, batch::SummaryName()});
  for (const Case& k : cases) {
    EXPECT_EQ(AccessibleName(k.control), WideFromGbk(k.name)) << GetDlgCtrlID(k.control);
  }
}

TEST_F(BatchWindowAccess, TabVisitsEveryControlThatTakesInputAndWrapsAround) {
  const batch::BatchControls& c = window_->Controls();
  // With no list, 开始 and the run's buttons wait: Tab passes them by.
  const std::vector<HWND> order = {
      c.Button(Action::kOpen), c.filter, c.pause, c.rate_wait, c.retries, c.table, c.summary};
  SetFocus(order.front());
  for (std::size_t step = 1; step <= order.size(); ++step) {
    PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
    PumpBatchPending();
    EXPECT_EQ(GetFocus(), order[step % order.size()]) << step;
  }
  const HeldKey shift(VK_SHIFT);
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_TAB, 1);
  PumpBatchPending();
  EXPECT_EQ(GetFocus(), order.back());
}

TEST_F(BatchWindowAccess, EnterOnAFocusedButtonPressesIt) {
  // 打开名单… opens the system's file dialog, after the key has been handled.
  const batch::BatchControls& c = window_->Controls();
  SetFocus(c.Button(Action::kOpen));
  PostMessageW(GetFocus(), WM_KEYDOWN, VK_RETURN, 1);
  const std::wstring title = WideFromGbk(batch::OpenListTitle());
  std::atomic<bool> dialog_seen{false};
  // The dialog's own loop runs inside this pump; another thread sees it and cancels it.
  std::thread watcher([&] {
    for (int i = 0; i < 500 && !dialog_seen; ++i) {
      if (HWND dialog = FindProcessWindow(L"#32770", title)) {
        dialog_seen = true;
        PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
      }
      Sleep(20);
    }
  });
  PumpBatchUntil([&] { return dialog_seen.load(); });
  watcher.join();
  PumpBatchPending();
  EXPECT_TRUE(dialog_seen);
  EXPECT_TRUE(window_->IsOpen());
}

}  // namespace
}  // namespace vq::test
