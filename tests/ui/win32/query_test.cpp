// The query wiring of the Win32 window: the button starts a worker, the rate limit shows the
// worker's own message box, and closing the window neither waits for nor hears from the workers
// that still wait. What each answer shows is the shared worker's, tested in tests/ui/core.
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/support/query_counter.h"
#include "tests/ui/win32/window_fixture.h"
#include "ui/win32/message_loop.h"

namespace vq::test {
namespace {

class Query : public MainWindowTest {
 protected:
  MainWindowSetup WindowSetup() override {
    MainWindowSetup setup;
    setup.endpoint = Text(server_.Endpoint());
    queries_.HookInto(setup);
    return setup;
  }
  void Ask(int province, const Text& plate) {
    Ops().SetProvinceSelection(province);
    Ops().SetPlateText(plate);
    PostClick(Controls().query_button, {28, 12});
  }
  // Runs this thread's messages, which the workers need, until `count` workers have ended.
  bool WaitForEnded(int count) {
    return PumpUntil([&] { return queries_.Ended() >= count; });
  }
  bool WaitForReceived(std::size_t count) {
    return PumpUntil([&] { return server_.RequestCount() >= count; });
  }
  // What the server and the lists hold, for a failure's message.
  std::string State() {
    return "received " + std::to_string(server_.RequestCount()) + ", answered " +
           std::to_string(server_.Answered()) + ", results " +
           std::to_string(ListItemCount(Controls().result_list)) + ", history rows " +
           std::to_string(ListItemCount(Controls().history_list));
  }

  LoopbackServer server_{ByPlate};
  QueryCounter queries_;
};

TEST_F(Query, TheButtonSendsTheInputsAndTheAnswerReachesBothLists) {
  Ask(1, "A12345");
  ASSERT_TRUE(WaitForEnded(1)) << State();
  EXPECT_EQ(ListCellText(Controls().result_list, 0, 0), L"京A12345 共有 5 条违章");
  ASSERT_EQ(ListItemCount(Controls().history_list), 1);
  EXPECT_EQ(ListCellText(Controls().history_list, 0, 0), L"京");
  EXPECT_EQ(ListCellText(Controls().history_list, 0, 1), L"A12345");

  const auto received = server_.Requests();
  ASSERT_EQ(received.size(), 1u);
  EXPECT_EQ(received[0].substr(0, received[0].find("\r\n")), "POST /android_3.7.php HTTP/1.1");
  EXPECT_NE(BodyOf(received[0]).find("provice=%BE%A9&txtVehicleNo=A12345&"), std::string::npos);
}

TEST_F(Query, TheRateLimitPageShowsTheWorkersOwnBoxAndChangesNoList) {
  Ask(1, "R12345");
  HWND box = nullptr;
  ASSERT_TRUE(PumpUntil([&] { return (box = FindWindowW(nullptr, L"提示")) != nullptr; }));
  EXPECT_NE(GetWindowThreadProcessId(box, nullptr), GetCurrentThreadId());
  EXPECT_EQ(GetWindow(box, GW_OWNER), nullptr);
  EXPECT_EQ(WideWindowText(GetDlgItem(box, 0xFFFF)), L"请于 30 秒之后再次查询！");
  EXPECT_NE(GetDlgItem(box, IDOK), nullptr);
  EXPECT_EQ(GetDlgItem(box, IDCANCEL), nullptr);

  // The main window stays usable while the box is open.
  Ops().SetPlateText("B2");
  EXPECT_EQ(Ops().PlateText(), Text("B2"));

  PostMessageW(box, WM_COMMAND, IDOK, 0);
  ASSERT_TRUE(WaitForEnded(1)) << "closing the box ends its worker";
  EXPECT_FALSE(IsWindow(box));
  EXPECT_EQ(ListItemCount(Controls().result_list), 0);
  EXPECT_EQ(ListItemCount(Controls().history_list), 0);
}

TEST_F(Query, EnterOnTheButtonStartsNoQueryAndTheSpaceBarDoes) {
  Ops().SetPlateText("A12345");
  SetFocus(Controls().query_button);
  PostKey(Controls().query_button, VK_RETURN);
  PostKey(Controls().query_button, VK_SPACE);
  // The keys are handled in the order they were posted, so once the space bar's query has ended
  // any query of Enter has been started.
  ASSERT_TRUE(WaitForEnded(1)) << State();
  EXPECT_EQ(queries_.Started(), 1);
  EXPECT_EQ(server_.RequestCount(), 1u);
}

TEST_F(Query, ClosingWhileAQueryWaitsStopsItAndDoesNotWaitForTheNetwork) {
  Ask(1, "H1");
  ASSERT_TRUE(WaitForReceived(1)) << State();
  Ask(30, "H2");
  ASSERT_TRUE(WaitForReceived(2)) << State();

  // Esc closes the window and the loop ends at once, while both answers are still held back.
  const auto ops = window_->Ops();
  PostKey(Controls().plate_edit, VK_ESCAPE);
  const ULONGLONG start = GetTickCount64();
  EXPECT_EQ(RunMessageLoop(), 0);
  EXPECT_LT(GetTickCount64() - start, ULONGLONG{kWaitLimitMs});
  EXPECT_EQ(MainWindow::LiveCount(), 0);

  // Both answers are let go after the window is gone: the stopped worker and the earlier one
  // touch nothing, and neither blocks on the window.
  server_.Let("H1");
  server_.Let("H2");
  EXPECT_TRUE(queries_.WaitForEnded(2));
  EXPECT_TRUE(PumpUntil([&] { return server_.Answered() + server_.Abandoned() == 2; })) << State();
  EXPECT_EQ(ops->AppendResultItem("late"), -1);
  EXPECT_EQ(ops->PlateText(), Text(""));
}

}  // namespace
}  // namespace vq::test
