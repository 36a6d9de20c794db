// Reading back an output file of earlier runs: where the latest round stands, and each plate's
// latest found checks, so that a run goes on where the last one stopped and compares each new
// count with the one before. Returns a new value, holds no state, may be called on any thread.
//
// The records are the writer's (list_engine/record.h): CSV (an optional UTF-8 BOM, the header,
// RFC 4180 fields with the CSV guard's ' before a risky cell, CR LF ends) or JSON lines (one
// object per line, LF ends). Files of 1.0.0 are read too: CSV of five columns, JSON lines with
// the count as a string and no round; their records form one round that began at the earliest
// answered_at among them; CSV of nine columns, from before a failure kept its reason, too.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace vq::list {

enum class RecordFormat { kCsv, kJsonLines };

// The CSV header of the records, and the headers of earlier versions (without the reason of a
// failure; of 1.0.0).
inline constexpr std::string_view kCsvHeader =
    "province,plate,count,outcome,answered_at,round,previous_count,previous_at,change,reason";
inline constexpr std::string_view kCsvHeaderOfNineColumns =
    "province,plate,count,outcome,answered_at,round,previous_count,previous_at,change";
inline constexpr std::string_view kCsvHeaderOfFiveColumns =
    "province,plate,count,outcome,answered_at";
inline constexpr std::size_t kCsvColumns = 10;

// A plate's count at one check.
struct Check {
  std::int64_t count = 0;
  std::string at;  // answered_at of the record
  friend bool operator==(const Check&, const Check&) = default;
};

// One record as a line holds it; texts in UTF-8.
struct StoredRecord {
  std::string province;
  std::string plate;
  bool found = false;
  std::optional<std::int64_t> count;  // a found record's usable count
  std::string answered_at;
  std::string round;  // the round's start; empty in a record of 1.0.0
  std::optional<Check> previous;
  std::optional<std::int64_t> change;
  std::string reason;  // a failed record's cause word; empty when found or not kept
  friend bool operator==(const StoredRecord&, const StoredRecord&) = default;
};

// The record on `line` (without its line end): a province of the table, a plate GBK holds, an
// outcome "found" or "failed", an answered_at; nothing when the line is not one.
[[nodiscard]] std::optional<StoredRecord> ReadRecordLine(std::string_view line,
                                                         RecordFormat format);

// A failed check: why (a cause word, maybe empty or unknown) and when.
struct Failure {
  std::string reason;
  std::string at;
  friend bool operator==(const Failure&, const Failure&) = default;
};

// A plate's latest found records: in the file's latest round, and in the rounds before it; and
// whether it failed in the latest round and was not found in it since.
struct PlateChecks {
  std::optional<Check> this_round;
  std::optional<Check> before;
  std::optional<Failure> failed;  // never with this_round
};

// A plate's records as they were read, in file order; PlateChecks are told from it and the
// latest round.
struct PlateHistory {
  std::string found_round;            // the round of `found`
  std::optional<Check> found;         // the latest found check
  std::optional<Check> found_before;  // the latest found check of a round before found_round
  std::string failed_round;           // the round of `failure`; empty when found since
  Failure failure;
};

// What an existing output file already holds.
struct AnsweredRecords {
  std::string latest_round;                // the round of the last record; empty: no records
  std::unordered_set<std::string> rounds;  // every round a record names
  std::unordered_map<std::string, PlateHistory> plates;  // by GBK bytes of FullPlate
  std::uint64_t intact_bytes = 0;  // up to the end of the last whole line; a torn line after it
                                   // is cut before appending
  bool has_header = false;         // CSV: a header line (after an optional BOM) starts the file
  bool old_header = false;         // CSV: that header is an earlier version's, to be rewritten
  // Not our records: the line number (from 1) of the first line that is not one, and why. The
  // file must then be left as it is.
  std::uint64_t problem_line = 0;
  std::string problem;

  // The plate's checks as the latest round sees them; all empty for a plate never recorded.
  [[nodiscard]] PlateChecks ChecksOf(const std::string& plate_key) const;
};

// Blank lines (and CSV rows of empty cells) are skipped. A torn last line (no line end) is outside
// intact_bytes when every whole line before it is a record (in CSV, after the header), or when it
// is the start of a file of ours; otherwise it is the problem line.
[[nodiscard]] AnsweredRecords ReadAnsweredRecords(std::string_view file_bytes, RecordFormat format);

// What another writer appended to a file already read: the whole lines of `appended` (the bytes
// from the earlier intact_bytes on) taken into `records`, its intact_bytes moved past them. False,
// with `records` unchanged, when a line is not a record with a round: then read the whole file
// again (it was replaced, or is not ours).
[[nodiscard]] bool AddAppendedRecords(AnsweredRecords& records, std::string_view appended,
                                      RecordFormat format);

}  // namespace vq::list
