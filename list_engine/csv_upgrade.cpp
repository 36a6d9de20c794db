#include "list_engine/csv_upgrade.h"

#include <string_view>
#include <utility>

#include "list_engine/files.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/input/csv_fields.h"
#include "list_engine/record.h"

namespace vq::list {
namespace {

// The rewritten bytes: BOM kept, the header replaced, shorter rows given the empty cells they
// lack; a torn last line is left out (it would be cut anyway).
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
      const CsvFields fields = ReadCsvFields(line, kCsvColumns);
      if (!line.empty()) upgraded.append(kCsvColumns - fields.fields.size(), ',');
    }
    upgraded += cr ? "\r\n" : "\n";
  }
  return upgraded;
}

}  // namespace

bool UpgradeEarlierCsv(const std::string& path_utf8, std::string& bytes, std::string& error) {
  std::string upgraded = Upgraded(bytes);
  error = ReplaceWholeFile(path_utf8, upgraded);
  if (!error.empty()) return false;
  bytes = std::move(upgraded);
  return true;
}

}  // namespace vq::list
