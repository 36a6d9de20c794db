// One answered plate as a line of the output: CSV (RFC 4180, CR LF) or a JSON object per line.
// The resume reader in list_engine/input reads these lines back; the two keep one format.
#pragma once

#include <string>

#include "list_engine/input/answered_records.h"
#include "text/text.h"

namespace vq::list {

struct Record {
  Text province;            // the abbreviation (GBK)
  Text plate;               // the rest of the plate (GBK)
  Text count;               // as the page shows it; empty when failed
  bool found = false;       // outcome "found", else "failed"
  std::string answered_at;  // ISO 8601 local time with its offset
};

// The UTF-8 byte order mark that starts a new CSV file.
inline constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

// "province,plate,count,outcome,answered_at" and CR LF; empty for JSON lines.
[[nodiscard]] std::string HeaderLine(RecordFormat format);

// The whole line of one record in UTF-8, its line end included. Any thread.
[[nodiscard]] std::string RecordLine(const Record& record, RecordFormat format);

}  // namespace vq::list
