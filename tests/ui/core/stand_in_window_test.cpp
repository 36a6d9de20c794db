// The stand-in window keeps the contract of the real windows' operations, so what the core's tests
// show with it holds for them.
#include <thread>

#include "tests/ui/contract/window_ops_contract.h"
#include "tests/ui/core/stand_in_window.h"

namespace vq::test {
namespace {

class StandInUnderTest final : public WindowUnderTest {
 public:
  std::shared_ptr<MainWindowOps> Ops() const override { return window_; }

  int ShownProvince() override {
    return window_->OnWindowThread([](WindowState& s) { return s.selection; });
  }
  Text ShownPlate() override {
    return window_->OnWindowThread([](WindowState& s) { return s.plate; });
  }
  int ResultRows() override {
    return window_->OnWindowThread(
        [](WindowState& s) { return static_cast<int>(s.results.size()); });
  }
  Text ShownResult(int row) override {
    return window_->OnWindowThread([row](WindowState& s) {
      return row >= 0 && row < static_cast<int>(s.results.size()) ? s.results[row] : Text();
    });
  }
  int HistoryRows() override {
    return window_->OnWindowThread(
        [](WindowState& s) { return static_cast<int>(s.history.size()); });
  }
  Text ShownHistoryCell(int row, int column) override {
    return window_->OnWindowThread([=](WindowState& s) {
      return row >= 0 && row < static_cast<int>(s.history.size()) ? s.history[row][column] : Text();
    });
  }
  int SelectedRows() override {
    return window_->OnWindowThread([](WindowState& s) { return s.selected_row < 0 ? 0 : 1; });
  }
  void SelectHistoryRow(int row) override {
    window_->OnWindowThread([row](WindowState& s) { return s.selected_row = row; });
  }

  void OnWindowThread(const std::function<void()>& work) override {
    window_->OnWindowThread([&](WindowState&) {
      work();
      return 0;
    });
  }
  // The stand-in's thread handles its calls by itself.
  bool RunUntil(const std::function<bool()>& done) override {
    for (int waited_ms = 0; !done(); waited_ms += 5) {
      if (waited_ms > 10000) return false;
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
  }
  // The stand-in has no window to destroy: its teardown is all there is.
  void Destroy() override { window_->MarkGone(); }

 private:
  std::shared_ptr<StandInWindow> window_ = std::make_shared<StandInWindow>();
};

std::unique_ptr<WindowUnderTest> MakeStandIn() {
  return std::make_unique<StandInUnderTest>();
}

INSTANTIATE_TEST_SUITE_P(StandIn, WindowOpsContract, ::testing::Values(&MakeStandIn));

}  // namespace
}  // namespace vq::test
