// The window as the program shows it: dressed in the skin the program applies when the test
// program is built with VQ_TEST_SKIN, plain otherwise. Each look-dependent test runs in both.
#pragma once

#include <memory>
#include <utility>

#include "tests/ui/qt/window_test_support.h"

#ifdef VQ_TEST_SKIN
#include "skin/skin_setup.h"
#endif

namespace vq::test {

inline constexpr bool kDressed =
#ifdef VQ_TEST_SKIN
    true;
#else
    false;
#endif

inline std::unique_ptr<MainWindow> OpenDressedWindow() {
#ifdef VQ_TEST_SKIN
  MainWindowSetup setup = TestWindowSetup();
  setup.on_created = [] { ApplySkin(kAppliedSkin); };
  return OpenWindow(std::move(setup));
#else
  return OpenWindow();
#endif
}

}  // namespace vq::test
