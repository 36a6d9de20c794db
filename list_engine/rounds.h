// Rounds: a round is one pass over the list, named by the local time it began. A run either goes
// on with the file's latest round (the plates found in it are done) or begins a new one (every
// plate is asked again); each new record carries the plate's latest found check of an earlier
// round, to compare with. Pure, any thread.
#pragma once

#include <chrono>
#include <cstdint>
#include <ctime>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>

#include "list_engine/input/answered_records.h"
#include "list_engine/input/plate_list.h"
#include "list_engine/pacing.h"
#include "list_engine/record.h"

namespace vq::list {

// How a run with an output file chooses its round.
struct RoundRule {
  enum class Kind {
    kContinue,      // the file's latest round (a new one when the file has none)
    kNew,           // always a new round
    kRecheckAfter,  // a new round when the latest began longer than `after` ago
  };
  Kind kind = Kind::kContinue;
  std::chrono::seconds after{0};
};

// "30d", "12h", "90m": a whole number (1 to 6 digits) of days, hours or minutes; nothing for
// anything else.
[[nodiscard]] std::optional<std::chrono::seconds> ReadRecheckAfter(std::string_view text);

// Seconds since 1970 (UTC) of "2026-12-12T22:30:05+08:00"; nothing when it is not of that form.
[[nodiscard]] std::optional<std::int64_t> SecondsOfIsoTime(std::string_view iso);

// The round a run writes, and what it knows of each plate from earlier records.
struct RoundPlan {
  std::string round;       // its start, as records carry it
  bool continued = false;  // the file's latest round goes on
  // By GBK bytes of FullPlate: this_round, the plate's found check in this round (it is done);
  // before, its latest found check of an earlier round (what a new check compares with).
  std::unordered_map<std::string, PlateChecks> plates;

  [[nodiscard]] const PlateChecks* Find(const std::string& plate_key) const;
};

// The plan for a run that starts at `now` over the `records` of its file (empty ones for standard
// output). A new round is named by the local time of `now`, or of the first second after it that
// no round of the file is named by: a round's name tells it apart. With kRecheckAfter, a latest
// round that began after `now` (a clock set back, a file from a machine with a wrong clock) is
// taken as long past.
[[nodiscard]] RoundPlan PlanRound(const AnsweredRecords& records, const RoundRule& rule,
                                  std::time_t now);

// The record of `plate` settled at `at` in the plan's round: its count when found, its cause
// when failed; with the plate's previous check from the plan.
[[nodiscard]] Record RecordInRound(const RoundPlan& plan, const ListedPlate& plate,
                                   const Settled& settled, std::string at);

}  // namespace vq::list
