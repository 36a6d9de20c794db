/*
 * Formats broken-down local time and a UTC offset in seconds as ISO 8601 text, for each platform's
 * LocalIsoTime.
 */
#include "list_engine/local_time.h"

#include <cstdio>
#include <cstdlib>

namespace vq::list {

std::string IsoTime(const std::tm& local, long offset_seconds) {
  const char sign = offset_seconds < 0 ? '-' : '+';
  // The sign is kept apart from the size: -19800 seconds gives '-' and 330 minutes, written
  // -05:30.
  const long offset_minutes = std::labs(offset_seconds) / 60;
  char text[96];
  std::snprintf(text, sizeof text, "%04d-%02d-%02dT%02d:%02d:%02d%c%02ld:%02ld",
                local.tm_year + 1900, local.tm_mon + 1, local.tm_mday, local.tm_hour, local.tm_min,
                local.tm_sec, sign, offset_minutes / 60, offset_minutes % 60);
  return text;
}

}  // namespace vq::list
