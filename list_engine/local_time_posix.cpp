/*
 * Takes local time and its offset from localtime_r's tm_gmtoff, formatted by IsoTime.
 */
#include <ctime>

#include "list_engine/local_time.h"

namespace vq::list {

std::string LocalIsoTime(std::time_t moment) {
  std::tm local{};
  localtime_r(&moment, &local);
  return IsoTime(local, local.tm_gmtoff);
}

}  // namespace vq::list
