/*
 * Opens and vets the results file of a list run before anything is appended to it, and tells when
 * that file is the list itself. OpenResultsFile opens the file through OutputFile, reads it back
 * within kResultsReadLimit and refuses a file holding the other record format; it returns the open
 * file with its bytes, or one ResultsFileProblem. Each failure of opening or reading maps to one
 * problem kind. The problem keeps the path as given, a worded reason and, where the system gave
 * one, the system's own words.
 */
#include "list_engine/results_file.h"

#include <filesystem>
#include <system_error>
#include <utility>

#include "list_engine/input/held_records.h"

namespace vq::list {
namespace {

using Kind = ResultsFileProblem::Kind;

// Builds the path from a u8string so its bytes are taken as UTF-8 on every platform, not in the
// local code page.
std::filesystem::path PathOf(const std::string& utf8) {
  return {std::u8string(utf8.begin(), utf8.end())};
}

// kCannotOpen, and any value not listed, fall through the switch to kCannotOpen.
Kind KindOf(OutputOpenProblem::Kind kind) {
  switch (kind) {
    case OutputOpenProblem::Kind::kBusy:
      return Kind::kBusy;
    case OutputOpenProblem::Kind::kUnsuitable:
      return Kind::kUnsuitable;
    case OutputOpenProblem::Kind::kCannotOpen:
      break;
  }
  return Kind::kCannotOpen;
}

// A file whose records are of the other format: the run would append lines it cannot read back.
std::optional<std::string> OtherFormat(std::string_view bytes, RecordFormat format) {
  // Only a sure mismatch refuses the file; any other sniffed outcome passes here and is judged
  // when the records are read.
  const HeldRecords held = SniffRecords(bytes);
  if (format == RecordFormat::kCsv && held == HeldRecords::kJsonLines) {
    return "holds JSON lines: use --format jsonl";
  }
  if (format == RecordFormat::kJsonLines && held == HeldRecords::kCsv) {
    return "holds CSV records: use --format csv";
  }
  return std::nullopt;
}

}  // namespace

// The line number is shown only when it is set (from 1): "out.csv:12: reason"; without a path the
// reason stands alone.
std::string ResultsFileProblem::Line() const {
  if (path.empty()) return reason;
  if (line != 0) return path + ":" + std::to_string(line) + ": " + reason;
  return path + ": " + reason;
}

std::variant<OpenedResults, ResultsFileProblem> OpenResultsFile(const std::string& path_utf8,
                                                                RecordFormat format) {
  auto opened = OutputFile::Open(path_utf8);
  // Only kCannotOpen gets the "cannot be opened: " prefix and a system reason; busy and unsuitable
  // keep the opener's wording as it is.
  if (const auto* problem = std::get_if<OutputOpenProblem>(&opened)) {
    const Kind kind = KindOf(problem->kind);
    return ResultsFileProblem{
        kind, path_utf8,
        kind == Kind::kCannotOpen ? "cannot be opened: " + problem->reason : problem->reason,
        kind == Kind::kCannotOpen ? problem->reason : std::string(), 0};
  }
  // From here, any problem returned destroys `results`, and with it the unique_ptr that holds the
  // file.
  OpenedResults results{std::move(std::get<std::unique_ptr<OutputFile>>(opened)), {}};
  FileRead read = results.file->ReadBack(kResultsReadLimit);
  switch (read.state) {
    case FileRead::State::kRead:
      break;
    // The hint to choose another --out is added, since a file past the limit is never read.
    case FileRead::State::kTooLarge:
      return ResultsFileProblem{
          Kind::kTooLarge, path_utf8, read.error + "; choose another --out", {}, 0};
    // A missing file and a failed read are both reported as unreadable, with the system's words
    // kept.
    case FileRead::State::kMissing:
    case FileRead::State::kFailed:
      return ResultsFileProblem{Kind::kCannotRead, path_utf8, "cannot be read: " + read.error,
                                read.error, 0};
  }
  // The format is checked only after the whole file has been read, because the sniff needs its
  // bytes.
  if (auto other = OtherFormat(read.bytes, format)) {
    return ResultsFileProblem{Kind::kOtherFormat, path_utf8, std::move(*other), {}, 0};
  }
  // `existing` is filled only once every check has passed.
  results.existing = std::move(read.bytes);
  return results;
}

std::optional<ResultsFileProblem> SameAsList(const std::string& results_utf8,
                                             const std::string& list_utf8) {
  std::error_code error;
  // Any error from the comparison, such as a file that does not exist, counts as not the same
  // file, so this check never blocks a run.
  if (!std::filesystem::equivalent(PathOf(results_utf8), PathOf(list_utf8), error) || error) {
    return std::nullopt;
  }
  return ResultsFileProblem{Kind::kSameAsList,
                            results_utf8,
                            "is the list being read; the records need a file of their own",
                            {},
                            0};
}

}  // namespace vq::list
