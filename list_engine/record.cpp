/*
 * Turns a Record into one output line. Province and plate are converted from GBK to UTF-8 first.
 * The outcome is "found" exactly when a count is present, and the change comes from ChangeOf. JSON
 * lines uses an ordered object, so the keys keep one order and absent values become null. CSV
 * writes ten cells in a fixed order, each passed through CsvCell, joined by commas and ended with
 * CR LF.
 */
#include "list_engine/record.h"

#include <nlohmann/json.hpp>

#include "list_engine/input/csv_guard.h"
#include "text/gbk_utf8.h"

namespace vq::list {
namespace {

// One cell: the CSV guard first, then RFC 4180 (a cell holding a comma, a quote or a line break
// is quoted, its quotes doubled).
std::string CsvCell(std::string_view value) {
  // The guard runs before quoting, so the quoting sees, and wraps, the guarded text.
  std::string guarded = CsvGuarded(value);
  // Only a cell holding one of these characters is quoted: a,b becomes "a,b", and say "x" becomes
  // "say ""x""".
  if (guarded.find_first_of(",\"\r\n") == std::string::npos) return guarded;
  std::string quoted = "\"";
  for (const char c : guarded) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

nlohmann::ordered_json NumberOrNull(const std::optional<std::int64_t>& number) {
  return number ? nlohmann::ordered_json(*number) : nlohmann::ordered_json(nullptr);
}

nlohmann::ordered_json TextOrNull(const std::string& text) {
  // An empty reason, as a found record has, is written as null in JSON lines.
  return text.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(text);
}

}  // namespace

std::optional<std::int64_t> ChangeOf(const Record& record) {
  if (!record.count || !record.previous) return std::nullopt;
  // A count of 3 after a previous 5 gives -2; a failed record, or one with no earlier check, gives
  // nothing.
  return *record.count - record.previous->count;
}

std::string HeaderLine(RecordFormat format) {
  // JSON lines have no header line, so nothing is written before the first record.
  if (format == RecordFormat::kJsonLines) return {};
  return std::string(kCsvHeader) + "\r\n";
}

std::string RecordLine(const Record& record, RecordFormat format) {
  const std::string province = GbkToUtf8(record.province);
  const std::string plate = GbkToUtf8(record.plate);
  const char* outcome = record.count ? "found" : "failed";
  const std::optional<std::int64_t> change = ChangeOf(record);
  const std::string previous_count = record.previous ? std::to_string(record.previous->count) : "";
  if (format == RecordFormat::kJsonLines) {
    const nlohmann::ordered_json line = {
        {"province", province},
        {"plate", plate},
        {"count", NumberOrNull(record.count)},
        {"outcome", outcome},
        {"answered_at", record.answered_at},
        {"round", record.round},
        {"previous_count", record.previous ? nlohmann::ordered_json(record.previous->count)
                                           : nlohmann::ordered_json(nullptr)},
        {"previous_at", record.previous ? nlohmann::ordered_json(record.previous->at)
                                        : nlohmann::ordered_json(nullptr)},
        {"change", NumberOrNull(change)},
        {"reason", TextOrNull(record.reason)}};
    // The texts are UTF-8 already; a stray byte would be replaced rather than thrown over.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  }
  // An absent count, previous check or change becomes an empty cell here, where JSON lines write
  // null.
  const std::string cells[] = {province,
                               plate,
                               record.count ? std::to_string(*record.count) : "",
                               outcome,
                               record.answered_at,
                               record.round,
                               previous_count,
                               record.previous ? record.previous->at : "",
                               change ? std::to_string(*change) : "",
                               record.reason};
  std::string line = CsvCell(cells[0]);
  for (std::size_t i = 1; i < std::size(cells); ++i) {
    line += ',';
    line += CsvCell(cells[i]);
  }
  return line + "\r\n";
}

}  // namespace vq::list
