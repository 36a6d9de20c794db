// A zip archive written whole in memory: every entry deflated, no time stamps of the host (each
// entry is dated 1980-01-01 00:00), so the same entries always give the same bytes.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vq::workbook::writing {

struct ZipEntry {
  std::string name;  // a path inside the archive, '/' between folders, ASCII
  std::string data;
};

// The archive's bytes, its entries in the given order; nothing when it would not fit the plain
// zip format (an entry or the archive of 4 GiB or more, more than 65,535 entries) or when zlib
// fails.
[[nodiscard]] std::optional<std::string> WriteZip(const std::vector<ZipEntry>& entries);

}  // namespace vq::workbook::writing
