// The results file of a list run, as both front ends open it: held for the whole run against a
// second run, read back (a regular file, within a limit) so the run goes on where the last one
// stopped, and refused, untouched, when it cannot be ours. Problems come back as values naming
// the file and the reason; the front end words and shows them. Blocks on the file system only.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "list_engine/input/answered_records.h"
#include "list_engine/output_file.h"

namespace vq::list {

// The most of an earlier results file that is read back: far beyond any list's records (a record
// is under 200 bytes), small enough to hold in memory.
inline constexpr std::uint64_t kResultsReadLimit = std::uint64_t{256} << 20;

struct ResultsFileProblem {
  enum class Kind {
    kCannotOpen,   // the system's reason: missing folder, permission denied, is a directory...
    kBusy,         // another run holds it
    kUnsuitable,   // a block device or a socket
    kCannotRead,   // opened, but reading it back failed
    kTooLarge,     // over kResultsReadLimit
    kOtherFormat,  // it holds records of the other format
    kSameAsList,   // it is the list being read
    kNotOurs,      // a line of it is not one of our records: it is left as it is
    kCannotWrite,  // cutting, rewriting or appending failed (or standard output took nothing)
  };
  Kind kind = Kind::kCannotOpen;
  std::string path;    // as the user gave it; empty for standard output
  std::string reason;  // "cannot be opened: Permission denied", "holds JSON lines: ..."
  // The system's own words, where it gave some ("Permission denied", "No space left on device"),
  // for a front end that words the rest itself.
  std::string system_reason;
  std::uint64_t line = 0;  // kNotOurs: the line (from 1)

  // The whole message: "<path>: <reason>", "<path>:<line>: <reason>".
  [[nodiscard]] std::string Line() const;
};

struct OpenedResults {
  std::unique_ptr<OutputFile> file;  // held until it is let go
  std::string existing;              // what it held; empty for a new file, a pipe or a device
};

// Opens the results file of a run writing `format`. Never waits for a pipe's reader or a lock.
[[nodiscard]] std::variant<OpenedResults, ResultsFileProblem> OpenResultsFile(
    const std::string& path_utf8, RecordFormat format);

// The list file itself given as the results file (by any path to it): the problem, else nothing.
// Compares the files, not their names; a missing file is never the same.
[[nodiscard]] std::optional<ResultsFileProblem> SameAsList(const std::string& results_utf8,
                                                           const std::string& list_utf8);

}  // namespace vq::list
