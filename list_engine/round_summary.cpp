/*
 * Counts each plate of a round into one of five outcomes. For plates that failed or rose it also
 * keeps who the roster names beside them, for the round's news.
 */
#include "list_engine/round_summary.h"

#include "list_engine/input/utf8_check.h"
#include "text/gbk_utf8.h"
#include "text/text_ops.h"

namespace vq::list {

void RoundSummary::Add(const std::string& plate, const std::optional<Check>& now,
                       const std::optional<Check>& previous,
                       const std::vector<std::string>& roster_values) {
  // The cases are tested in order: failed first, then first found, then rose, fell or stayed the
  // same, so each plate is counted exactly once.
  if (!now) {
    ++failed;
    failed_plates.push_back({plate, RosterWho(roster_values)});
  } else if (!previous) {
    ++first;
  } else if (now->count > previous->count) {
    ++more;
    risen.push_back({plate, *previous, *now, RosterWho(roster_values)});
  } else if (now->count < previous->count) {
    ++fewer;
  } else {
    ++same;
  }
}

void RoundSummary::Add(const Record& record, const std::vector<std::string>& roster_values) {
  // A record with a count is a found check at its answer time; without a count it counts as
  // failed.
  Add(GbkToUtf8(TextJoin({record.province, record.plate})),
      record.count ? std::optional(Check{*record.count, record.answered_at}) : std::nullopt,
      record.previous, roster_values);
}

std::string RosterWho(const std::vector<std::string>& roster_values) {
  constexpr std::size_t kNamed = 2;
  std::string who;
  std::size_t named = 0;
  // Empty values are skipped; stops at the second value that holds something. For example, {"",
  // "销售部", "张三", "x"} gives "销售部 张三".
  for (const std::string& value : roster_values) {
    if (value.empty()) continue;
    who += (named == 0 ? "" : " ") + value;
    if (++named == kNamed) break;
  }
  // The joined text is then limited to kRosterWhoByteLimit bytes by Utf8ForMessage.
  return Utf8ForMessage(who, kRosterWhoByteLimit);
}

std::string PlateAndWho(const std::string& plate, const std::string& who) {
  // Uses full-width parentheses to match the Chinese text around it.
  return who.empty() ? plate : plate + "（" + who + "）";
}

}  // namespace vq::list
