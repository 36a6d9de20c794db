// The task bar button: where the system offers no task bar (no COM on the thread, or none at
// all), the window and its runs go on as before.
#include "batch_window/win32/task_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "tests/batch_window/counting_service.h"
#include "tests/batch_window/win32/batch_window_driver.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::test {
namespace {

using batch::StatusShown;

TEST(TaskBar, WithoutComConnectsToNothingAndShowsNothing) {
  bool connected = true;
  // A thread of its own, where COM has not been started.
  std::thread without_com([&] {
    batch::TaskBar task_bar;
    connected = task_bar.Connect(GetDesktopWindow());
    for (const auto phase : {StatusShown::Phase::kRunning, StatusShown::Phase::kPaused,
                             StatusShown::Phase::kRateWait, StatusShown::Phase::kIdle}) {
      StatusShown status;
      status.done = 3;
      status.total = 10;
      status.phase = phase;
      task_bar.Show(status);
    }
  });
  without_com.join();
  EXPECT_FALSE(connected);
}

TEST(TaskBar, AWindowToldItsButtonExistsRunsAListToTheEnd) {
  Folder folder;
  CountingService service;
  WriteWhole(folder / "fleet.txt", std::string(Utf8(u8"京A00001\n京A00002\n")));
  auto window = OpenWin32BatchWindow(
      {"violation-query-batch", "--service", service.Host(), (folder / "fleet.txt").string()});
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->RunUntil([&] { return !window->Session().Loading(); }));
  // As the shell tells a window that its button exists; whatever the system offers behind it,
  // the run's progress goes on being shown.
  SendMessageW(window->Controls().window, batch::TaskBar::ButtonCreatedMessage(), 0, 0);
  window->SetPacing(0, 30, 3);
  window->Press(batch::Action::kStart);
  ASSERT_TRUE(window->RunUntil([&] { return !window->Session().Running(); }));
  EXPECT_EQ(window->StatusLine(), Text("2/2"));
  EXPECT_EQ(window->ProgressValue(), 2);
  EXPECT_TRUE(window->IsOpen());
}

}  // namespace
}  // namespace vq::test
