#include "list_engine/round_summary.h"

#include "text/gbk_utf8.h"
#include "text/text_ops.h"

namespace vq::list {

void RoundSummary::Add(const std::string& plate, const std::optional<Check>& now,
                       const std::optional<Check>& previous) {
  if (!now) {
    ++failed;
    failed_plates.push_back(plate);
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

void RoundSummary::Add(const Record& record) {
  Add(GbkToUtf8(TextJoin({record.province, record.plate})),
      record.count ? std::optional(Check{*record.count, record.answered_at}) : std::nullopt,
      record.previous);
}

}  // namespace vq::list
