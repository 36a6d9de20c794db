#include <time.h>

#include "list_engine/local_time.h"

namespace vq::list {

std::string LocalIsoTime(std::time_t moment) {
  std::tm local{};
  localtime_s(&local, &moment);
  // The local fields read back as if they were UTC differ from the moment by the offset.
  std::tm as_utc = local;
  const long offset = static_cast<long>(_mkgmtime(&as_utc) - moment);
  return IsoTime(local, offset);
}

}  // namespace vq::list
