#include "list_engine/five_column_upgrade.h"

#include <filesystem>
#include <fstream>
#include <string_view>
#include <system_error>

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
  namespace fs = std::filesystem;
  const fs::path path(std::u8string(path_utf8.begin(), path_utf8.end()));
  fs::path beside = path;
  beside += ".upgrading";
  const std::string upgraded = Upgraded(bytes);
  {
    std::ofstream file(beside, std::ios::binary | std::ios::trunc);
    file.write(upgraded.data(), static_cast<std::streamsize>(upgraded.size()));
    file.close();
    if (!file) {
      std::error_code ignored;
      fs::remove(beside, ignored);
      error = "a file of an earlier version, whose header cannot be rewritten (" +
              std::string(reinterpret_cast<const char*>(beside.u8string().c_str())) +
              " cannot be written)";
      return false;
    }
  }
  std::error_code failed;
  fs::rename(beside, path, failed);
  if (failed) {
    std::error_code ignored;
    fs::remove(beside, ignored);
    error =
        "a file of an earlier version, whose header cannot be rewritten (" + failed.message() + ")";
    return false;
  }
  bytes = upgraded;
  return true;
}

}  // namespace vq::list
