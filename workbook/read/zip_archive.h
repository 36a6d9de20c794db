// The entries of a zip archive, found through its central directory with every offset and length
// checked against the buffer. Only what a workbook needs: stored or deflated entries, no ZIP64,
// no encryption, one disk.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vq::workbook {

struct ZipEntry {
  std::string name;          // as stored, e.g. "xl/workbook.xml"
  std::uint16_t method = 0;  // 0 stored, 8 deflated (others are refused when unpacked)
  bool encrypted = false;
  std::string_view data;  // the compressed bytes, inside the archive's buffer
};

class ZipArchive {
 public:
  // The archive's entries, or nullopt when its directory cannot be read. The buffer must outlive
  // the archive: entries point into it.
  [[nodiscard]] static std::optional<ZipArchive> Open(std::string_view bytes);

  // The entry of a part name, compared as part names are (ASCII case ignored, no leading "/").
  [[nodiscard]] const ZipEntry* Find(std::string_view name) const;

  [[nodiscard]] const std::vector<ZipEntry>& Entries() const { return entries_; }

 private:
  std::vector<ZipEntry> entries_;
  std::unordered_map<std::string, std::size_t> by_part_name_;  // the first entry of each name
};

}  // namespace vq::workbook
