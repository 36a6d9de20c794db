// The labels of the main window (标签1, 标签2): standard static controls, so that assistive
// technology reads them and names the control created after each by its text, painted by the
// program itself.
#pragma once

#include <windows.h>

namespace vq {

inline constexpr wchar_t kLabelClassName[] = L"Static";
// A single line, left-aligned and vertically centred (also to whoever paints the label instead).
inline constexpr DWORD kLabelStyle = SS_LEFTNOWORDWRAP | SS_CENTERIMAGE;

// Makes `label`, a static control of kLabelStyle, paint itself: its rectangle in COLOR_BTNFACE,
// then its caption transparent, black, in DEFAULT_GUI_FONT, single line, left-aligned and
// vertically centred. Like every static control it never takes the focus and lets the mouse
// through. False when the system refuses. The window's thread.
[[nodiscard]] bool MakeSelfPaintedLabel(HWND label);

}  // namespace vq
