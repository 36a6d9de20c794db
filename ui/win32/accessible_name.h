// A name for assistive technology where the system's own accessible object finds none, as for a
// combo box after a label or a list view without a label.
#pragma once

#include <windows.h>

#include <string>

namespace vq {

// From now on `control` answers a request for its accessible object (WM_GETOBJECT, client area)
// with the system's own object for it, named `name`; everything else about that object is the
// system's. False when the system refuses. The window's thread; lasts as long as the control.
[[nodiscard]] bool SetAccessibleName(HWND control, std::wstring name);

}  // namespace vq
