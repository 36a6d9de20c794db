#include "list_engine/input/answered_records.h"

#include <algorithm>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "list_engine/input/csv_fields.h"
#include "list_engine/input/csv_guard.h"
#include "list_engine/input/plate_encoding.h"
#include "list_engine/input/province_characters.h"
#include "list_engine/input/usable_count.h"

namespace vq::list {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
// How a JSON record of ours begins: a torn first line that begins so is ours.
constexpr std::string_view kJsonStart = "{\"province\":\"";
// Our records are a few hundred bytes; a longer line is not one of them and is not parsed.
constexpr std::size_t kRecordLineByteLimit = 4096;
constexpr std::size_t kColumnsOfNine = 9;
constexpr std::size_t kColumnsOfFive = 5;

// A number as a record holds it: digits as UsableCount takes them, a sign allowed for a change.
std::optional<std::int64_t> SignedNumber(std::string_view text) {
  const bool negative = text.starts_with('-');
  if (negative || text.starts_with('+')) text.remove_prefix(1);
  if (text.empty() || text.front() == ' ') return std::nullopt;
  const std::optional<std::int64_t> number = UsableCount(text);
  if (!number || text.size() != text.find_last_not_of(" \t") + 1) return std::nullopt;
  return negative ? -*number : *number;
}

// A JSON value that is a number as a record holds it (an integer, or 1.0.0's string of digits).
std::optional<std::int64_t> JsonNumber(const nlohmann::json& value) {
  if (value.is_number_integer()) {
    const auto number = value.get<std::int64_t>();
    // No count or change of ours is this large; a larger one is not ours.
    if (number < -999'999'999 || number > 999'999'999) return std::nullopt;
    return number;
  }
  if (value.is_string()) return SignedNumber(value.get_ref<const std::string&>());
  return std::nullopt;
}

// A record's checks: the fields are there; true when they are those of a record of ours.
bool Whole(StoredRecord& record, std::string_view outcome, std::string_view count) {
  record.found = outcome == "found";
  if (!record.found && outcome != "failed") return false;
  if (record.plate.empty() || record.answered_at.empty()) return false;
  if (record.province.size() != 3 || ProvinceAtStartOfUtf8(record.province) < 0) return false;
  // A plate GBK cannot hold (or one with a zero byte) was never written by us.
  const std::string whole = record.province + record.plate;
  if (whole.find('\0') != std::string::npos || !Utf8ToHeldGbk(whole)) return false;
  if (record.found) record.count = UsableCount(count);
  // A found record of 1.0.0 may hold a count that is no number: it was no usable answer.
  if (record.found && !record.count) {
    if (!record.round.empty()) return false;
    record.found = false;
  }
  return true;
}

std::optional<StoredRecord> CsvRecord(std::string_view line) {
  const CsvFields read = ReadCsvFields(line, kCsvColumns);
  if (!read.well_formed || read.more) return std::nullopt;
  std::vector<std::string> f;
  for (const std::string& field : read.fields) f.emplace_back(CsvUnguarded(field));
  if (f.size() != kCsvColumns && f.size() != kColumnsOfNine && f.size() != kColumnsOfFive) {
    return std::nullopt;
  }
  StoredRecord record;
  record.province = f[0];
  record.plate = f[1];
  record.answered_at = f[4];
  if (f.size() >= kColumnsOfNine) {
    record.round = f[5];
    if (!f[6].empty() || !f[7].empty()) {
      const std::optional<std::int64_t> previous = SignedNumber(f[6]);
      if (!previous || *previous < 0 || f[7].empty()) return std::nullopt;
      record.previous = Check{*previous, f[7]};
    }
    if (!f[8].empty() && !(record.change = SignedNumber(f[8]))) return std::nullopt;
    if (f.size() == kCsvColumns) record.reason = f[9];
    // Columns past the five belong to a record with a round.
    if (record.round.empty() && (record.previous || record.change || !record.reason.empty())) {
      return std::nullopt;
    }
  }
  if (!Whole(record, f[3], f[2])) return std::nullopt;
  // Only a failure has a reason.
  if (record.found && !record.reason.empty()) return std::nullopt;
  return record;
}

// The string at `key`; an absent key or null reads as empty.
std::optional<std::string> JsonText(const nlohmann::json& object, const char* key) {
  const auto it = object.find(key);
  if (it == object.end() || it->is_null()) return std::string();
  if (!it->is_string()) return std::nullopt;
  return it->get<std::string>();
}

std::optional<StoredRecord> JsonRecord(std::string_view line) {
  const nlohmann::json object = nlohmann::json::parse(line, nullptr, false);
  if (!object.is_object()) return std::nullopt;  // a parse error is a discarded value
  for (const char* key : {"province", "plate", "outcome", "answered_at"}) {
    const auto it = object.find(key);
    if (it == object.end() || !it->is_string()) return std::nullopt;
  }
  StoredRecord record;
  record.province = object["province"].get<std::string>();
  record.plate = object["plate"].get<std::string>();
  record.answered_at = object["answered_at"].get<std::string>();
  const std::optional<std::string> round = JsonText(object, "round");
  const std::optional<std::string> previous_at = JsonText(object, "previous_at");
  const std::optional<std::string> reason = JsonText(object, "reason");
  if (!round || !previous_at || !reason) return std::nullopt;
  record.round = *round;
  record.reason = *reason;
  // The count: a number, null when failed, or 1.0.0's string.
  const auto count_at = object.find("count");
  if (count_at == object.end()) return std::nullopt;
  std::string count;
  if (count_at->is_string()) {
    count = count_at->get<std::string>();
  } else if (count_at->is_number_unsigned()) {
    count = std::to_string(count_at->get<std::uint64_t>());
  } else if (!count_at->is_null()) {
    return std::nullopt;
  }
  if (const auto it = object.find("previous_count"); it != object.end() && !it->is_null()) {
    const std::optional<std::int64_t> previous = JsonNumber(*it);
    if (!previous || *previous < 0 || previous_at->empty()) return std::nullopt;
    record.previous = Check{*previous, *previous_at};
  } else if (!previous_at->empty()) {
    return std::nullopt;
  }
  if (const auto it = object.find("change"); it != object.end() && !it->is_null()) {
    if (!(record.change = JsonNumber(*it))) return std::nullopt;
  }
  if (record.round.empty() && (record.previous || record.change || !record.reason.empty())) {
    return std::nullopt;
  }
  if (!Whole(record, object["outcome"].get<std::string>(), count)) return std::nullopt;
  if (record.found && !record.reason.empty()) return std::nullopt;
  return record;
}

bool Blank(std::string_view line, RecordFormat format) {
  const std::string_view skipped = format == RecordFormat::kCsv ? " \t," : " \t";
  return line.find_first_not_of(skipped) == std::string_view::npos;
}

// One record's part in the plates' checks.
struct Seen {
  std::string key;  // GBK of the whole plate
  std::string round;
  std::optional<Check> found;
  Failure failure;  // when not found
};

Seen SeenOf(const StoredRecord& record) {
  const std::optional<Text> key = Utf8ToHeldGbk(record.province + record.plate);
  Seen seen{std::string(key->View()), record.round, std::nullopt, {}};
  if (record.found) {
    seen.found = Check{*record.count, record.answered_at};
  } else {
    seen.failure = {record.reason, record.answered_at};
  }
  return seen;
}

// One record, after every one before it in the file: the order of the file is the order of the
// rounds, whatever their names say.
void Add(AnsweredRecords& records, Seen& seen) {
  if (seen.round != records.latest_round) {
    records.rounds.insert(seen.round);
    records.latest_round = seen.round;
  }
  PlateHistory& plate = records.plates[seen.key];
  if (!seen.found) {
    plate.failed_round = seen.round;
    plate.failure = std::move(seen.failure);
    return;
  }
  if (plate.found && plate.found_round != seen.round) plate.found_before = plate.found;
  plate.found = std::move(seen.found);
  plate.found_round = std::move(seen.round);
  plate.failed_round.clear();
}

// Every record of a file, in order. Records of 1.0.0 have no round: theirs began with the
// earliest of them.
void AddAll(std::vector<Seen>& seen, AnsweredRecords& records) {
  std::string earliest;
  for (const Seen& s : seen) {
    if (s.round.empty() && s.found && (earliest.empty() || s.found->at < earliest)) {
      earliest = s.found->at;
    }
  }
  for (Seen& s : seen) {
    if (s.round.empty()) s.round = earliest.empty() ? "-" : earliest;
    Add(records, s);
  }
}

// Reads the whole lines of `rest`, which begins `offset` bytes into the file, into `seen`;
// intact_bytes ends after the last one, `number` counts them. With `header_first`, the first line
// is the CSV header. False at the first line that is not a record, with the problem set.
bool ReadLines(std::string_view& rest, std::uint64_t offset, bool header_first, RecordFormat format,
               AnsweredRecords& records, std::vector<Seen>& seen, std::uint64_t& number) {
  // Only lines with their line end count: the last one may be torn.
  for (std::size_t end = rest.find('\n'); end != std::string_view::npos; end = rest.find('\n')) {
    std::string_view line = rest.substr(0, end);
    rest.remove_prefix(end + 1);
    offset += end + 1;
    ++number;
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (number == 1 && header_first) {
      records.has_header =
          line == kCsvHeader || line == kCsvHeaderOfNineColumns || line == kCsvHeaderOfFiveColumns;
      records.old_header = records.has_header && line != kCsvHeader;
      if (!records.has_header) {
        records.problem_line = 1;
        records.problem = "not the header of a records file";
        return false;
      }
      records.intact_bytes = offset;
      continue;
    }
    if (Blank(line, format)) {
      records.intact_bytes = offset;
      continue;
    }
    const std::optional<StoredRecord> record = ReadRecordLine(line, format);
    if (!record) {
      records.problem_line = number;
      records.problem = "not a record of this format";
      return false;
    }
    seen.push_back(SeenOf(*record));
    records.intact_bytes = offset;
  }
  return true;
}

// Whether a torn first line is the start of a file of ours.
bool StartOfOurs(std::string_view torn, RecordFormat format) {
  const auto starts = [torn](std::string_view ours) {
    const std::size_t compared = std::min(torn.size(), ours.size());
    return torn.substr(0, compared) == ours.substr(0, compared);
  };
  if (format == RecordFormat::kJsonLines) return starts(kJsonStart);
  return starts(kCsvHeader) || starts(kCsvHeaderOfNineColumns) || starts(kCsvHeaderOfFiveColumns);
}

}  // namespace

std::optional<StoredRecord> ReadRecordLine(std::string_view line, RecordFormat format) {
  if (line.size() > kRecordLineByteLimit) return std::nullopt;
  return format == RecordFormat::kCsv ? CsvRecord(line) : JsonRecord(line);
}

PlateChecks AnsweredRecords::ChecksOf(const std::string& plate_key) const {
  PlateChecks checks;
  const auto it = plates.find(plate_key);
  if (it == plates.end()) return checks;
  const PlateHistory& plate = it->second;
  if (plate.found && plate.found_round == latest_round) {
    checks.this_round = plate.found;
    checks.before = plate.found_before;
  } else {
    checks.before = plate.found;
  }
  if (!checks.this_round && !plate.failed_round.empty() && plate.failed_round == latest_round) {
    checks.failed = plate.failure;
  }
  return checks;
}

AnsweredRecords ReadAnsweredRecords(std::string_view file_bytes, RecordFormat format) {
  AnsweredRecords records;
  std::string_view rest = file_bytes;
  std::uint64_t offset = 0;
  if (format == RecordFormat::kCsv && rest.starts_with(kUtf8Bom)) {
    rest.remove_prefix(kUtf8Bom.size());
    offset = kUtf8Bom.size();
  }
  std::vector<Seen> seen;
  std::uint64_t lines = 0;
  if (!ReadLines(rest, offset, format == RecordFormat::kCsv, format, records, seen, lines)) {
    return records;
  }
  // A torn tail with nothing of ours before it (blank lines are nothing) must itself be the start
  // of our file.
  if (!rest.empty() && seen.empty() && !records.has_header && !StartOfOurs(rest, format)) {
    records.problem_line = lines + 1;
    records.problem = "not a record of this format";
    return records;
  }
  AddAll(seen, records);
  return records;
}

bool AddAppendedRecords(AnsweredRecords& records, std::string_view appended, RecordFormat format) {
  AnsweredRecords read;
  std::vector<Seen> seen;
  std::uint64_t lines = 0;
  if (!ReadLines(appended, 0, false, format, read, seen, lines)) return false;
  for (const Seen& s : seen) {
    if (s.round.empty()) return false;
  }
  for (Seen& s : seen) Add(records, s);
  records.intact_bytes += read.intact_bytes;
  return true;
}

}  // namespace vq::list
