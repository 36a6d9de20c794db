// What the program runs in the main window's created event, on both front ends.
#pragma once

#include <functional>

namespace vq {

// Dresses the window in its skin. The window's thread, once, with the controls in place and before
// the window is first shown.
[[nodiscard]] std::function<void()> ProgramCreatedEvent();

}  // namespace vq
