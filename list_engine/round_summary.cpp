#include "list_engine/round_summary.h"

namespace vq::list {

void RoundSummary::Add(const std::string& plate, const std::optional<Check>& now,
                       const std::optional<Check>& previous) {
  if (!now) {
    ++failed;
  } else if (!previous) {
    ++first;
  } else if (now->count > previous->count) {
    ++more;
    risen.push_back({plate, *previous, *now});
  } else if (now->count < previous->count) {
    ++fewer;
  } else {
    ++same;
  }
}

}  // namespace vq::list
