// A line of the log that unattended runs keep beside a list's results: when the run began, how it
// ended, its counts, then what a person reads. Written by the run, read back by the window for its
// status line. Pure text; any thread.
//
//   2026-12-13T06:30:00+08:00 finished plates=120 asked=118 rose=2 failed=0 | 查询完毕：已查 118…
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vq::batch {

struct RunLogEntry {
  enum class Outcome {
    kFinished,        // every plate it was to ask is settled
    kNothingToAsk,    // the latest round was complete
    kStopped,         // ended before it was through (the system ended it)
    kResultsBusy,     // another program held the results file: nothing asked
    kResultsProblem,  // the results file could not be used or written
    kListProblem,     // the list is gone, moved, empty or unreadable
  };
  std::string at;  // ISO 8601 local time the run began
  Outcome outcome = Outcome::kFinished;
  std::int64_t plates = 0;  // in the list
  std::int64_t asked = 0;   // settled by this run
  // In the round so far (a run that continues a round counts what the runs before it found):
  std::int64_t rose = 0;    // found with more violations than at their previous check
  std::int64_t failed = 0;  // got no usable answer
  std::string text;         // UTF-8, one line
  friend bool operator==(const RunLogEntry&, const RunLogEntry&) = default;
};

// The entry as one line, without its line end (line breaks in the text become spaces).
[[nodiscard]] std::string RunLogLine(const RunLogEntry& entry);

// The entry a line holds; nothing when it is not one.
[[nodiscard]] std::optional<RunLogEntry> ReadRunLogLine(std::string_view line);

}  // namespace vq::batch
