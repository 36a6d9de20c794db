// The entries of a zip archive read back by its central directory, each inflated with zlib and
// checked against its recorded CRC-32 and sizes: what a spreadsheet program does first.
#pragma once

#include <string>
#include <vector>

namespace vq::workbook::test {

struct UnzippedEntry {
  std::string name;
  std::string data;
};

struct Unzipped {
  std::vector<UnzippedEntry> entries;
  std::string problem;  // empty when every entry read back whole and matched its record
};

[[nodiscard]] Unzipped Unzip(const std::string& archive);

// The entry named `name`, or an empty text when there is none.
[[nodiscard]] std::string EntryData(const Unzipped& unzipped, const std::string& name);

}  // namespace vq::workbook::test
