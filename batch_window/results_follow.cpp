#include "batch_window/results_follow.h"

#include <utility>

#include "batch_window/list_file.h"

namespace vq::batch {
namespace {

// More appended than this is read whole, off the window's thread, rather than taken in on it.
constexpr std::uint64_t kAppendedReadLimit = std::uint64_t{1} << 20;

}  // namespace

FollowedResults ReadFollowed(const std::string& path_utf8) {
  // Stamped first: a record appended while the file is read shows at the next look.
  FollowedResults followed;
  followed.stamp = list::StampOf(path_utf8);
  followed.records = ReadResults(path_utf8);
  return followed;
}

ResultsChange LookForChange(const std::string& path_utf8, const list::FileStamp& stamp,
                            std::uint64_t intact_bytes) {
  ResultsChange change;
  change.stamp = list::StampOf(path_utf8);
  if (change.stamp == stamp) return change;
  if (change.stamp.exists && change.stamp.size >= stamp.size && stamp.exists &&
      change.stamp.size - intact_bytes <= kAppendedReadLimit) {
    list::FileRead read = list::ReadFileFrom(path_utf8, intact_bytes, kAppendedReadLimit);
    if (read.state == list::FileRead::State::kRead) {
      change.kind = ResultsChange::Kind::kAppended;
      change.appended = std::move(read.bytes);
      return change;
    }
  }
  change.kind = ResultsChange::Kind::kWhole;
  change.whole = ReadFollowed(path_utf8);
  return change;
}

bool TakeChange(FollowedResults& followed, ResultsChange& change) {
  switch (change.kind) {
    case ResultsChange::Kind::kNone:
      return true;
    case ResultsChange::Kind::kWhole:
      followed = std::move(change.whole);
      return true;
    case ResultsChange::Kind::kAppended:
      break;
  }
  if (!list::AddAppendedRecords(followed.records, change.appended, list::RecordFormat::kCsv)) {
    return false;
  }
  followed.stamp = change.stamp;
  return true;
}

}  // namespace vq::batch
