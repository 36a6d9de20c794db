#include "list_engine/input/held_records.h"

namespace vq::list {

HeldRecords SniffRecords(std::string_view bytes) {
  constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return HeldRecords::kNothing;
  bytes.remove_prefix(start);
  if (bytes.front() == '{') return HeldRecords::kJsonLines;
  const std::string_view first_line = bytes.substr(0, bytes.find('\n'));
  if (first_line.find(',') != std::string_view::npos) return HeldRecords::kCsv;
  return HeldRecords::kUnknown;
}

}  // namespace vq::list
