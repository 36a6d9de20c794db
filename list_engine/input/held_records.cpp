/*
 * Tells a records file's format from its first byte that is not a blank, after an optional BOM. It
 * also tells whether a file's start matches one of our header or JSON record prefixes.
 */
#include "list_engine/input/held_records.h"

#include "list_engine/input/answered_records.h"

namespace vq::list {
namespace {

constexpr std::string_view kUtf8Bom = "\xEF\xBB\xBF";

}  // namespace

HeldRecords SniffRecords(std::string_view bytes) {
  if (bytes.starts_with(kUtf8Bom)) bytes.remove_prefix(kUtf8Bom.size());
  // A file of nothing but blanks, or a BOM alone, holds no records.
  const std::size_t start = bytes.find_first_not_of(" \t\r\n");
  if (start == std::string_view::npos) return HeldRecords::kNothing;
  bytes.remove_prefix(start);
  if (bytes.front() == '{') return HeldRecords::kJsonLines;
  const std::string_view first_line = bytes.substr(0, bytes.find('\n'));
  // With no line end, the whole rest counts as the first line. A first line without a comma, such
  // as "plate", gives kUnknown.
  if (first_line.find(',') != std::string_view::npos) return HeldRecords::kCsv;
  return HeldRecords::kUnknown;
}

bool HoldsRecords(std::string_view head) {
  if (head.starts_with(kUtf8Bom)) head.remove_prefix(kUtf8Bom.size());
  // Every version's header begins with the five columns of the first.
  return head.starts_with(kCsvHeaderOfFiveColumns) || head.starts_with("{\"province\":");
}

}  // namespace vq::list
