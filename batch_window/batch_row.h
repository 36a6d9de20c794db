// One row of the batch window's table: a plate of the list and what its checks gave.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "text/text.h"

namespace vq::batch {

// Where a plate stands in the run.
enum class RowState { kWaiting, kAsking, kDone, kFailed, kRateWait };

// This check's count against the last one's.
enum class Change { kNotChecked, kFirst, kSame, kMore, kFewer };

// The last round's check of a plate.
struct PreviousCheck {
  bool known = false;
  Text count;            // GBK, as the page showed it
  std::string asked_at;  // ISO 8601 local time with its offset
  friend bool operator==(const PreviousCheck&, const PreviousCheck&) = default;
};

// What one check adds to a row beyond its count: the last check and the difference.
struct RoundFacts {
  PreviousCheck previous;
  Change change = Change::kFirst;
  std::int64_t delta = 0;  // now minus before, with kMore and kFewer
};

struct BatchRow {
  std::int32_t province_index = -1;
  Text plate;  // the whole plate, province character first (GBK)
  std::int64_t line = 0;
  std::int64_t order = 0;  // place in the list: the sort's last word
  RowState state = RowState::kWaiting;
  Text count;            // GBK, as the page showed it; empty until found
  std::string asked_at;  // of the last check, ISO 8601 with its offset; empty when never checked
  PreviousCheck previous;
  Change change = Change::kNotChecked;
  std::int64_t delta = 0;
  std::string reason;  // kFailed: why, as the record's cause word (empty when not known)
  std::vector<Text> roster_values;  // a roster's other columns for this plate (GBK)
  friend bool operator==(const BatchRow&, const BatchRow&) = default;
};

// The table's own columns; a roster's columns follow them (see table_columns.h).
enum class Column { kPlate, kState, kCount, kChange, kAskedAt, kPrevious };
inline constexpr int kColumnCount = 6;

}  // namespace vq::batch
