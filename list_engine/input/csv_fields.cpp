/*
 * Cuts one CSV line into at most `wanted` fields, taking the quotes off quoted fields and reading
 * "" inside them as one quote.
 */
#include "list_engine/input/csv_fields.h"

namespace vq::list {

CsvFields ReadCsvFields(std::string_view line, std::size_t wanted) {
  CsvFields result;
  std::size_t at = 0;
  while (true) {
    std::string field;
    if (at < line.size() && line[at] == '"') {
      ++at;
      bool closed = false;
      while (at < line.size()) {
        const char c = line[at++];
        if (c != '"') {
          field.push_back(c);
        } else if (at < line.size() && line[at] == '"') {
          field.push_back('"');
          ++at;
        } else {
          closed = true;
          break;
        }
      }
      // A closing quote must be followed by the line's end or by a comma: "ab"c is not well
      // formed.
      if (!closed || (at < line.size() && line[at] != ',')) {
        result.well_formed = false;
        return result;
      }
    } else {
      const std::size_t comma = line.find(',', at);
      const std::size_t end = comma == std::string_view::npos ? line.size() : comma;
      field.assign(line.substr(at, end - at));
      at = end;
    }
    result.fields.push_back(std::move(field));
    if (at >= line.size()) return result;
    ++at;  // the comma
    // Example: "a,b,c" with wanted 2 reads a and b and sets `more`, while "a," gives a and an
    // empty second field.
    if (result.fields.size() >= wanted) {
      result.more = true;
      return result;
    }
  }
}

}  // namespace vq::list
