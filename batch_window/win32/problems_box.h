// The question over a list's bad lines: the question, the lines in a box that scrolls, and the
// answers 跳过这些行 and 取消 (the default). A window of its own rather than a system box, for
// its two answers and its list of lines; it runs in the program's message loop like the batch
// window (so a test drives it in-process), and it keeps its owner disabled until it is answered,
// as a modal box would.
#pragma once

#include <windows.h>

#include <functional>

#include "text/text.h"

namespace vq::batch {

inline constexpr int kSkipProblemsId = 100;  // 跳过这些行; 取消 is IDCANCEL
inline constexpr int kProblemLinesId = 101;  // the lines' box
inline constexpr int kProblemsQuestionId = 102;

// Shows the question over `owner`. `answered` runs once it is answered, the box gone and the
// owner enabled again: true for 跳过这些行, false for 取消 (also Esc and the close button). A box
// destroyed with its owner answers nothing. Null when the box cannot be made. The window's
// thread; the box lives until it is answered or its owner goes.
HWND OpenProblemsBox(HWND owner, const Text& question, const Text& lines,
                     std::function<void(bool skip)> answered);

// Whether `window` is such a box (for the message loop's dialog keys).
[[nodiscard]] bool IsProblemsBox(HWND window);

}  // namespace vq::batch
