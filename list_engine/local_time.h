// The local time of day, as records stamp it. One implementation per platform (the offset from
// UTC is found differently on each).
#pragma once

#include <ctime>
#include <string>

namespace vq::list {

// `moment` as ISO 8601 local time with its offset: 2026-12-12T22:30:05+08:00. Any thread.
[[nodiscard]] std::string LocalIsoTime(std::time_t moment);

// The same, written from its parts (shared by both platforms' files).
[[nodiscard]] std::string IsoTime(const std::tm& local, long offset_seconds);

}  // namespace vq::list
