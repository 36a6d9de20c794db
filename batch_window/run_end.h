// How a run of the batch window ended.
#pragma once

#include <cstdint>
#include <optional>

#include "list_engine/results_file.h"
#include "list_engine/round_summary.h"

namespace vq::batch {

struct RunEnd {
  enum class Kind {
    kFinished,      // every plate it was to ask is settled
    kStopped,       // stopped on request (停止, or the window closing)
    kNothingToAsk,  // the file's latest round left no plate of this kind to ask
    kResultsError,  // the results file could not be opened or read: nothing was asked
    kWriteFailed,   // a record could not be written: the run stopped there
  };
  Kind kind = Kind::kFinished;
  std::int64_t found = 0;
  std::int64_t failed = 0;
  // With kResultsError and kWriteFailed: what went wrong with the file.
  std::optional<list::ResultsFileProblem> problem;
  // The run's plates in its round, compared with their previous checks: those asked, and those
  // found earlier in the round it continued.
  list::RoundSummary summary;
  // The plates this run asked, alone: what is new since the run before.
  list::RoundSummary asked;
  std::string round;  // the round's start, once the run had the file
};

}  // namespace vq::batch
