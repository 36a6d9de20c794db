#include "list_engine/input/answered_records.h"

#include <array>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "list_engine/input/csv_fields.h"
#include "list_engine/input/plate_encoding.h"
#include "list_engine/input/province_characters.h"

namespace vq::list {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
constexpr std::string_view kCsvHeader = "province,plate,count,outcome,answered_at";
// Our records are a few dozen bytes; a longer line is not one of them and is not parsed.
constexpr std::size_t kRecordLineByteLimit = 4096;

// One record's fields, as written (UTF-8).
struct Record {
  std::string province;
  std::string plate;
  std::string count;
  std::string outcome;
  std::string answered_at;
};

// The GBK key of a whole record of ours: a province of the table, a plate, an outcome of the two
// and a time; a found record has its count. Nothing when the record is not whole; an empty key
// for a whole record that is not found.
std::optional<std::string> KeyOfRecord(const Record& record) {
  const bool found = record.outcome == "found";
  if (!found && record.outcome != "failed") return std::nullopt;
  if (record.plate.empty() || record.answered_at.empty() || (found && record.count.empty())) {
    return std::nullopt;
  }
  if (record.province.size() != 3 || ProvinceAtStartOfUtf8(record.province) < 0) {
    return std::nullopt;
  }
  // A plate GBK cannot hold (or one with a zero byte) was never written by us.
  const std::string whole = record.province + record.plate;
  if (whole.find('\0') != std::string::npos) return std::nullopt;
  const std::optional<Text> gbk = Utf8ToHeldGbk(whole);
  if (!gbk) return std::nullopt;
  return found ? std::string(gbk->View()) : std::string();
}

std::optional<Record> CsvRecord(std::string_view line) {
  const CsvFields read = ReadCsvFields(line, 5);
  if (!read.well_formed || read.more || read.fields.size() != 5) return std::nullopt;
  const auto& f = read.fields;
  return Record{f[0], f[1], f[2], f[3], f[4]};
}

std::optional<Record> JsonRecord(std::string_view line) {
  const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
  if (!object.is_object()) return std::nullopt;  // a parse error is a discarded value
  Record record;
  const std::array<std::pair<const char*, std::string*>, 5> keys = {{
      {"province", &record.province},
      {"plate", &record.plate},
      {"count", &record.count},
      {"outcome", &record.outcome},
      {"answered_at", &record.answered_at},
  }};
  for (const auto& [key, value] : keys) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
    *value = it->get_ref<const std::string&>();
  }
  return record;
}

}  // namespace

AnsweredRecords ReadAnsweredRecords(std::string_view file_bytes, RecordFormat format) {
  AnsweredRecords records;
  std::string_view rest = file_bytes;
  std::uint64_t offset = 0;
  if (format == RecordFormat::kCsv && rest.starts_with(kUtf8Bom)) {
    rest.remove_prefix(kUtf8Bom.size());
    offset = kUtf8Bom.size();
  }
  bool first_line = true;
  // Only lines with their line end count: the last one may be torn.
  for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    std::string_view line = rest.substr(0, end);
    const std::uint64_t line_end = offset + end + 1;
    rest.remove_prefix(end + 1);
    offset = line_end;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (std::exchange(first_line, false) && format == RecordFormat::kCsv && line == kCsvHeader) {
      records.has_header = true;
      records.intact_bytes = line_end;
      continue;
    }
    if (line.size() > kRecordLineByteLimit) continue;
    const std::optional<Record> record =
        format == RecordFormat::kCsv ? CsvRecord(line) : JsonRecord(line);
    if (!record) continue;
    const std::optional<std::string> key = KeyOfRecord(*record);
    if (!key) continue;
    records.intact_bytes = line_end;
    if (!key->empty()) records.answered.insert(*key);
  }
  return records;
}

}  // namespace vq::list
