// The operations over the Win32 window's controls: the shared contract, then what only the Win32
// window has (its text conversion).
#include <windows.h>

#include <commctrl.h>

#include <string>

#include "tests/ui/contract/window_ops_contract.h"
#include "tests/ui/win32/window_fixture.h"

namespace vq::test {
namespace {

// GBK through the system's own conversion, independent of the window's.
Text SystemGbk(const std::wstring& wide) {
  // Code page 936 uses at most two bytes per UTF-16 unit, so twice the input length is enough. The
  // buffer is then cut to the count the call returns, which is 0 (an empty Text) for empty input
  // or failure.
  std::string bytes(wide.size() * 2, '\0');
  const int length =
      WideCharToMultiByte(936, 0, wide.data(), static_cast<int>(wide.size()), bytes.data(),
                          static_cast<int>(bytes.size()), nullptr, nullptr);
  bytes.resize(static_cast<std::size_t>(length));
  return Text(bytes);
}

// Adapts a real main window to the shared contract. window_ is declared before ops_, so it is
// created first and ops_ can be initialized from it.
class Win32WindowUnderTest final : public WindowUnderTest {
 public:
  std::shared_ptr<MainWindowOps> Ops() const override { return ops_; }

  // CB_GETCURSEL answers CB_ERR, that is -1, when no province is selected.
  int ShownProvince() override {
    return static_cast<int>(SendMessageW(Controls().province_combo, CB_GETCURSEL, 0, 0));
  }
  Text ShownPlate() override { return SystemGbk(WideWindowText(Controls().plate_edit)); }
  int ResultRows() override { return ListItemCount(Controls().result_list); }
  Text ShownResult(int row) override {
    return SystemGbk(ListCellText(Controls().result_list, row, 0));
  }
  int HistoryRows() override { return ListItemCount(Controls().history_list); }
  Text ShownHistoryCell(int row, int column) override {
    return SystemGbk(ListCellText(Controls().history_list, row, column));
  }
  // Counts the selected rows of both lists together.
  int SelectedRows() override {
    return static_cast<int>(SendMessageW(Controls().history_list, LVM_GETSELECTEDCOUNT, 0, 0) +
                            SendMessageW(Controls().result_list, LVM_GETSELECTEDCOUNT, 0, 0));
  }
  // Only the selected bit is named in stateMask, so the row's other state bits stay as they are.
  void SelectHistoryRow(int row) override {
    LVITEMW state{};
    state.stateMask = LVIS_SELECTED;
    state.state = LVIS_SELECTED;
    SendMessageW(Controls().history_list, LVM_SETITEMSTATE, static_cast<WPARAM>(row),
                 reinterpret_cast<LPARAM>(&state));
  }
  // The window lives on the test's own thread, so the work runs directly.
  void OnWindowThread(const std::function<void()>& work) override { work(); }
  bool RunUntil(const std::function<bool()>& done) override { return PumpUntil(done); }
  // ops_ still holds its shared operations object after the window is gone.
  void Destroy() override { window_.reset(); }

 private:
  const Win32WindowHandles& Controls() const { return window_->Controls(); }

  std::unique_ptr<MainWindow> window_ = MainWindow::Create({});
  std::shared_ptr<MainWindowOps> ops_ = window_->Ops();
};

std::unique_ptr<WindowUnderTest> MakeWin32Window() {
  return std::make_unique<Win32WindowUnderTest>();
}

INSTANTIATE_TEST_SUITE_P(Win32, WindowOpsContract, ::testing::Values(&MakeWin32Window));

using Win32WindowOps = MainWindowTest;

TEST_F(Win32WindowOps, PlateTextCrossesAsGbkAndUnheldCharactersComeBackAsQuestionMarks) {
  // The test's narrow literals are GBK, compiled independently of the window's conversion.
  Ops().SetPlateText("京A·12");
  EXPECT_EQ(WideWindowText(Controls().plate_edit), L"京A·12");
  EXPECT_EQ(Ops().PlateText(), Text("京A·12"));
  // Setting the edit's text directly bypasses SetPlateText. U+0E01 has no GBK form and comes back
  // as a single question mark.
  SetWindowTextW(Controls().plate_edit, L"A\u0E01B");  // typed by the user
  EXPECT_EQ(Ops().PlateText(), Text("A?B"));
}

}  // namespace
}  // namespace vq::test
