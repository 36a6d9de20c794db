// Reading back an output file of earlier runs, so that a run with the same output goes on where
// the last one stopped. Returns a new value, holds no state, may be called on any thread.
//
// The records are the writer's: CSV (an optional UTF-8 BOM, the header line
// "province,plate,count,outcome,answered_at", quoted fields, CR LF ends) or JSON lines (one object
// per line with the same keys, LF ends). Only records whose outcome is "found" count as answered.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vq::list {

enum class RecordFormat { kCsv, kJsonLines };

// What an existing output file already holds.
struct AnsweredRecords {
  std::unordered_set<std::string> answered;  // GBK bytes of FullPlate for plates recorded as found
  std::uint64_t intact_bytes = 0;  // the file's length up to the end of its last whole record;
                                   // anything after it (a torn line) is cut before appending
  bool has_header = false;         // CSV: the header line (after an optional UTF-8 BOM) is there
};

// Never fails: a line that is not a whole record of ours is ignored (a torn last line is not
// intact).
[[nodiscard]] AnsweredRecords ReadAnsweredRecords(std::string_view file_bytes, RecordFormat format);

}  // namespace vq::list
