#include "list_engine/input/csv_guard.h"

namespace vq::list {
namespace {

// Digits, with a minus before them at most.
bool PlainWholeNumber(std::string_view cell) {
  if (cell.starts_with('-')) cell.remove_prefix(1);
  return !cell.empty() && cell.find_first_not_of("0123456789") == std::string_view::npos;
}

}  // namespace

std::string CsvGuarded(std::string_view cell) {
  constexpr std::string_view kRisky = "=+-@\t\r'";
  if (!cell.empty() && kRisky.find(cell.front()) != std::string_view::npos &&
      !PlainWholeNumber(cell)) {
    std::string guarded = "'";  // appended, not "'" + ...: i686 g++ 12 warns falsely of that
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
