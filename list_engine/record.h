// One checked plate as a line of the output: CSV (RFC 4180, CR LF, the CSV guard on every cell)
// or a JSON object per line. The reader in list_engine/input reads these lines back; the two keep
// one format.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "list_engine/input/answered_records.h"
#include "text/text.h"

namespace vq::list {

struct Record {
  Text province;                      // the abbreviation (GBK)
  Text plate;                         // the rest of the plate (GBK)
  std::optional<std::int64_t> count;  // found: the usable count; nothing: failed
  std::string answered_at;            // ISO 8601 local time with its offset
  std::string round;                  // the start of the round, the same form
  std::optional<Check> previous;      // the plate's latest found check of an earlier round
  std::string reason;                 // failed: why, as CauseWord names it; empty when found
};

// The change since the previous check: only for a found record that has one.
[[nodiscard]] std::optional<std::int64_t> ChangeOf(const Record& record);

// The UTF-8 byte order mark that starts a new CSV file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// The CSV header (kCsvHeader) and CR LF; empty for JSON lines.
[[nodiscard]] std::string HeaderLine(RecordFormat format);

// The whole line of one record in UTF-8, its line end included. In CSV the change is a plain
// number ("2", "-1", "0") a spreadsheet can sum, and every other cell is under the CSV guard; in
// JSON lines the numbers are JSON numbers, and what a record lacks is null. Any thread.
[[nodiscard]] std::string RecordLine(const Record& record, RecordFormat format);

}  // namespace vq::list
