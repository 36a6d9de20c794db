#include "list_engine/record.h"

#include <nlohmann/json.hpp>

#include "text/gbk_utf8.h"

namespace vq::list {
namespace {

// RFC 4180: a field holding a comma, a quote or a line break is quoted, its quotes doubled.
std::string CsvField(const std::string& value) {
  if (value.find_first_of(",\"\r\n") == std::string::npos) return value;
  std::string quoted = "\"";
  for (const char c : value) {
    quoted += c;
    if (c == '"') quoted += '"';
  }
  return quoted + '"';
}

const char* Outcome(const Record& record) {
  return record.found ? "found" : "failed";
}

}  // namespace

std::string HeaderLine(RecordFormat format) {
  if (format == RecordFormat::kJsonLines) return {};
  return "province,plate,count,outcome,answered_at\r\n";
}

std::string RecordLine(const Record& record, RecordFormat format) {
  const std::string province = GbkToUtf8(record.province);
  const std::string plate = GbkToUtf8(record.plate);
  const std::string count = GbkToUtf8(record.count);
  if (format == RecordFormat::kJsonLines) {
    const nlohmann::ordered_json line = {{"province", province},
                                         {"plate", plate},
                                         {"count", count},
                                         {"outcome", Outcome(record)},
                                         {"answered_at", record.answered_at}};
    // The texts are UTF-8 already; a stray byte would be replaced rather than thrown over.
    return line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  }
  return CsvField(province) + ',' + CsvField(plate) + ',' + CsvField(count) + ',' +
         Outcome(record) + ',' + CsvField(record.answered_at) + "\r\n";
}

}  // namespace vq::list
