// What a round found, compared with each plate's previous check: the counts a summary shows, and
// the plates whose count went up. Filled as the records are written; one writer at a time.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "list_engine/input/answered_records.h"
#include "list_engine/record.h"

namespace vq::list {

struct PlateRise {
  std::string plate;  // UTF-8, the whole plate
  Check previous;
  Check now;
  std::string who;  // UTF-8: whom the roster names beside the plate (RosterWho); may be empty
};

struct FailedPlate {
  std::string plate;  // UTF-8, the whole plate
  std::string who;

  friend bool operator==(const FailedPlate&, const FailedPlate&) = default;
};

struct RoundSummary {
  std::int64_t more = 0;  // more violations than at the previous check
  std::int64_t fewer = 0;
  std::int64_t same = 0;
  std::int64_t first = 0;  // found, with no earlier found check
  std::int64_t failed = 0;
  std::vector<PlateRise> risen;            // in the order they were added
  std::vector<FailedPlate> failed_plates;  // in the order they were added

  // One plate of the round: `now` is its found check (nothing: failed), `previous` its latest
  // found check of an earlier round, `roster_values` the roster's other columns for it (whom
  // they name is kept, by RosterWho, with a plate that rose or failed).
  void Add(const std::string& plate, const std::optional<Check>& now,
           const std::optional<Check>& previous,
           const std::vector<std::string>& roster_values = {});
  // The plate of a record just written.
  void Add(const Record& record, const std::vector<std::string>& roster_values = {});
};

// Whom a roster names beside a plate, for the round's news: its first two values that hold
// something (say 部门 and 司机, in the roster's order), joined by a space, at most
// kRosterWhoByteLimit bytes. Empty for a plain list.
inline constexpr std::size_t kRosterWhoByteLimit = 60;
[[nodiscard]] std::string RosterWho(const std::vector<std::string>& roster_values);

// 京A12345（销售部 张三）, or the plate alone when nobody is named.
[[nodiscard]] std::string PlateAndWho(const std::string& plate, const std::string& who);

}  // namespace vq::list
