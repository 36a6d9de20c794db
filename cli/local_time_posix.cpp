/*
 * Formats a moment as local ISO time, with the zone offset taken from tm_gmtoff.
 */
#include <ctime>

#include "cli/local_time.h"

namespace vq::cli {

std::string LocalIsoTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return IsoTime(local, local.tm_gmtoff);
}

}  // namespace vq::cli
