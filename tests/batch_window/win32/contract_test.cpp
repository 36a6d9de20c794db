// The batch window's contract, run against the Win32 window under Wine.
#include "tests/batch_window/contract/batch_window_contract.h"
#include "tests/batch_window/win32/batch_window_driver.h"

namespace vq::test {
namespace {

std::unique_ptr<BatchWindowUnderTest> OpenWin32Window(const std::vector<std::string>& arguments) {
  return OpenWin32BatchWindow(arguments);
}

INSTANTIATE_TEST_SUITE_P(Win32, BatchWindowContract, ::testing::Values(&OpenWin32Window));

}  // namespace
}  // namespace vq::test
