// The notification area's balloon that carries an unattended run's word: the icon's data as the
// shell is handed it, and showing it until it is clicked or gone.
#pragma once

#include <windows.h>

#include <shellapi.h>

#include "batch_window/round_news.h"

namespace vq::batch {

inline constexpr UINT kNoticeIconMessage = WM_APP + 1;  // the icon's news to its window

// The balloon of `news` on an icon of `window`: its title and text as far as the shell takes
// them (63 and 255 characters), the program's icon, news to `window` as kNoticeIconMessage.
[[nodiscard]] NOTIFYICONDATAW NoticeIconData(const DesktopNews& news, HWND window);

}  // namespace vq::batch
