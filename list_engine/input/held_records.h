// What an existing results file holds, told from its first bytes, so that a run writing one
// format does not append to a file of the other. Holds no state; any thread.
#pragma once

#include <string_view>

namespace vq::list {

// kNothing: empty, or only a byte order mark and blanks. kUnknown: neither format's shape (the
// records reader then says which lines are not records).
enum class HeldRecords { kNothing, kCsv, kJsonLines, kUnknown };

// JSON lines start with an object; CSV records (our header first) have commas on the first line.
[[nodiscard]] HeldRecords SniffRecords(std::string_view bytes);

// Whether `head`, the start of a file, is the start of our records (any version's CSV header, or a
// JSON record): a file not to be replaced by a list.
[[nodiscard]] bool HoldsRecords(std::string_view head);

}  // namespace vq::list
