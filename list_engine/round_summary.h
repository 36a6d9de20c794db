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
};

struct RoundSummary {
  std::int64_t more = 0;  // more violations than at the previous check
  std::int64_t fewer = 0;
  std::int64_t same = 0;
  std::int64_t first = 0;  // found, with no earlier found check
  std::int64_t failed = 0;
  std::vector<PlateRise> risen;            // in the order they were added
  std::vector<std::string> failed_plates;  // UTF-8, whole, in the order they were added

  // One plate of the round: `now` is its found check (nothing: failed), `previous` its latest
  // found check of an earlier round.
  void Add(const std::string& plate, const std::optional<Check>& now,
           const std::optional<Check>& previous);
  // The plate of a record just written.
  void Add(const Record& record);
};

}  // namespace vq::list
