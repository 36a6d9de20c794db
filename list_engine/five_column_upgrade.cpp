#include "list_engine/five_column_upgrade.h"

#include <string_view>
#include <utility>

#include "list_engine/files.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/input/csv_fields.h"
#include "list_engine/record.h"

namespace vq::list {
namespace {

// The rewritten bytes: BOM kept, the header replaced, five-cell rows given four empty cells; a
// torn last line is left out (it would be cut anyway).
std::string Upgraded(std::string_view bytes) {
  std::string upgraded;
  if (bytes.starts_with(kUtf8Bom)) {
    upgraded += kUtf8Bom;
    bytes.remove_prefix(kUtf8Bom.size());
  }
  bool header = true;
  for (std::size_t end = bytes.find('\n'); end != std::string_view::npos; end = bytes.find('\n')) {
    std::string_view line = bytes.substr(0, end);
    bytes.remove_prefix(end + 1);
    const bool cr = line.ends_with('\r');
    if (cr) line.remove_suffix(1);
    if (std::exchange(header, false)) {
      upgraded += kCsvHeader;
    } else {
      upgraded += line;
      const CsvFields fields = ReadCsvFields(line, 9);
      if (fields.fields.size() == 5 && !line.empty()) upgraded += ",,,,";
    }
    upgraded += cr ? "\r\n" : "\n";
  }
  return upgraded;
}

}  // namespace

bool UpgradeFiveColumnCsv(const std::string& path_utf8, std::string& bytes, std::string& error) {
  std::string upgraded = Upgraded(bytes);
  const std::string failed = ReplaceWholeFile(path_utf8, upgraded);
  if (!failed.empty()) {
    error = "a file of an earlier version, whose header cannot be rewritten (" + failed + ")";
    return false;
  }
  bytes = std::move(upgraded);
  return true;
}

}  // namespace vq::list
