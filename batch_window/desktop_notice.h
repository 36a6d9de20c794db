// Word of an unattended run's news on the desktop, and its click: the batch window opened on the
// list. One implementation per window: the desktop's notification service over D-Bus (Linux),
// a balloon of the notification area (Windows). Blocks the calling thread until the notice was
// clicked or closed, `wait` at most.
#pragma once

#include <chrono>
#include <string>

#include "batch_window/round_news.h"

namespace vq::batch {

// How long an unattended run waits for its notice to be clicked before it ends.
inline constexpr std::chrono::seconds kNoticeWait{600};

// False when there was nothing to show it (no notification service, no notification area).
bool ShowDesktopNotice(const DesktopNews& news, const std::string& list_path_utf8,
                       std::chrono::seconds wait);

}  // namespace vq::batch
