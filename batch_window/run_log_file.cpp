/*
 * Keeps the run log file beside a list's results. Its path comes from the results path.
 * AppendRunLog appends one line, or rewrites the file with its newer half once it passes the size
 * limit. LastRunLogEntry reads only the file's tail and scans it backwards for the last line
 * ReadRunLogLine accepts. A byte order mark is written only when the file is created or rewritten,
 * and is skipped when the tail starts at the file's beginning.
 */
#include "batch_window/run_log_file.h"

#include <cstdint>
#include <string_view>

#include "batch_window/list_file.h"
#include "list_engine/files.h"

namespace vq::batch {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// 262144 bytes.
constexpr std::uint64_t kLogLimit = std::uint64_t{256} * 1024;  // past this, the older half goes
constexpr std::uint64_t kTailBytes = 4096;  // where the last entry is looked for

// The newer half of a log that grew too long, from a line's start.
std::string NewerHalf(const std::string& log) {
  // Cuts at the first line end at or past the middle, so the kept part starts a line. For a
  // 300000-byte log, it keeps what follows the first '\n' at or after byte 150000. With no line
  // end there, nothing is kept.
  const std::size_t cut = log.find('\n', log.size() / 2);
  return cut == std::string::npos ? std::string() : log.substr(cut + 1);
}

}  // namespace

std::string RunLogPathFor(const std::string& list_path_utf8) {
  std::string path = ResultsPathFor(list_path_utf8);
  // Takes off the four characters of the results path's ending; this holds only while
  // ResultsPathFor ends its path in ".csv".
  path.resize(path.size() - std::string_view(".csv").size());
  return path + ".log";
}

bool AppendRunLog(const std::string& log_path_utf8, const RunLogEntry& entry) {
  const std::string line = RunLogLine(entry) + "\r\n";
  const list::FileStamp stamp = list::StampOf(log_path_utf8);
  if (!stamp.exists) return list::AppendToFile(log_path_utf8, std::string(kUtf8Bom) + line).empty();
  if (stamp.size < kLogLimit) return list::AppendToFile(log_path_utf8, line).empty();
  // When the read does not come back as kRead, the old lines are dropped and the log restarts with
  // this line alone.
  const list::FileRead log = list::ReadWholeFile(log_path_utf8, 2 * kLogLimit);
  const std::string kept = log.state == list::FileRead::State::kRead ? NewerHalf(log.bytes) : "";
  return list::ReplaceWholeFile(log_path_utf8, std::string(kUtf8Bom) + kept + line).empty();
}

std::optional<RunLogEntry> LastRunLogEntry(const std::string& log_path_utf8) {
  const list::FileStamp stamp = list::StampOf(log_path_utf8);
  if (!stamp.exists) return std::nullopt;
  // Reading from 4096 bytes before the end can start mid-line; that cut first line is the last one
  // tried.
  const std::uint64_t from = stamp.size > kTailBytes ? stamp.size - kTailBytes : 0;
  const list::FileRead tail = list::ReadFileFrom(log_path_utf8, from, 4 * kTailBytes);
  if (tail.state != list::FileRead::State::kRead) return std::nullopt;
  std::string_view rest = tail.bytes;
  if (rest.starts_with(kUtf8Bom)) rest.remove_prefix(kUtf8Bom.size());
  // Whole lines only, the last first.
  while (!rest.empty()) {
    // Text after the last '\n' is an unfinished line and is never parsed. Each pass takes the line
    // between the previous '\n' and this one, drops a CR, and tries it. It then shortens rest to
    // end just after the previous '\n', so an unreadable line gives way to the one before it.
    const std::size_t end = rest.rfind('\n');
    if (end == std::string_view::npos) break;
    std::string_view before = rest.substr(0, end);
    if (before.ends_with('\r')) before.remove_suffix(1);
    const std::size_t start = before.rfind('\n');
    const std::string_view line =
        start == std::string_view::npos ? before : before.substr(start + 1);
    if (auto entry = ReadRunLogLine(line)) return entry;
    rest = rest.substr(0, start == std::string_view::npos ? 0 : start + 1);
  }
  return std::nullopt;
}

}  // namespace vq::batch
