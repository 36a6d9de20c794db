// The results file as the window last read it, brought up to date as other programs (the command
// line, a scheduled run, another window) append records to it: a cheap look at its size and time,
// then only the bytes appended are read. The looking and reading block on the file system: off the
// window's thread; taking a change in is the window thread's.
#pragma once

#include <cstdint>
#include <string>

#include "list_engine/files.h"
#include "list_engine/input/answered_records.h"

namespace vq::batch {

struct FollowedResults {
  list::AnsweredRecords records;  // empty when the file is missing, unreadable or not ours
  list::FileStamp stamp;          // of the file as read
};

// Reads the whole results file (as ReadResults). Blocks.
[[nodiscard]] FollowedResults ReadFollowed(const std::string& path_utf8);

// What happened to the file since `followed` was read.
struct ResultsChange {
  enum class Kind { kNone, kAppended, kWhole };
  Kind kind = Kind::kNone;
  list::FileStamp stamp;
  std::string appended;   // kAppended: the bytes after the records' intact part
  FollowedResults whole;  // kWhole: the file read anew (it shrank, went, or grew by a lot)
};

// Looks at the file at `path_utf8` and reads what changed since `stamp` and `intact_bytes`.
// Blocks.
[[nodiscard]] ResultsChange LookForChange(const std::string& path_utf8,
                                          const list::FileStamp& stamp, std::uint64_t intact_bytes);

// Takes a change in. False when appended bytes are not records that follow on (the file was
// rewritten meanwhile): then the whole file is to be read again, `followed` left as it was.
[[nodiscard]] bool TakeChange(FollowedResults& followed, ResultsChange& change);

}  // namespace vq::batch
