#include "list_engine/input/csv_guard.h"

namespace vq::list {

std::string CsvGuarded(std::string_view cell) {
  constexpr std::string_view kRisky = "=+-@\t\r'";
  if (!cell.empty() && kRisky.find(cell.front()) != std::string_view::npos) {
    std::string guarded = "'";  // appended, not "'" + ...: see Signed in record.cpp
    guarded += cell;
    return guarded;
  }
  return std::string(cell);
}

std::string_view CsvUnguarded(std::string_view cell) {
  if (cell.starts_with('\'')) cell.remove_prefix(1);
  return cell;
}

}  // namespace vq::list
