// The font the batch window's controls are drawn in, and its measure for the layout: the
// system's message font at the window's DPI.
#pragma once

#include <windows.h>

#include "batch_window/win32/batch_layout.h"
#include "platform/handle_owners_win32.h"

namespace vq::batch {

// The DPI `window` is shown at (the system's when the system cannot tell per window). The
// window's thread.
[[nodiscard]] int WindowDpi(HWND window);

// The system's message font at `dpi`; null when the system gives none. Any thread.
[[nodiscard]] win32::UniqueGdi<HFONT> MessageFont(int dpi);

// Measures text in `font`; the font must outlive the measure.
[[nodiscard]] LayoutMeasure MeasureIn(HFONT font, int dpi);

}  // namespace vq::batch
