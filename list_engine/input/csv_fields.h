// The fields of one CSV line (RFC 4180), for the plate list and the records read back. A quoted
// field ends on its own line: neither reader has fields that span lines. Pure, any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace vq::list {

struct CsvFields {
  std::vector<std::string> fields;  // unquoted ("" inside quotes read as one ")
  bool well_formed = true;  // false: a quote left open, or text between a closing quote and ','
  bool more = false;        // the line holds more fields than were asked for
};

// At most `wanted` fields (at least 1) of `line`, which holds no line end; what follows them is
// not read, only noted in `more`. A quote inside an unquoted field is taken as it stands.
[[nodiscard]] CsvFields ReadCsvFields(std::string_view line, std::size_t wanted);

}  // namespace vq::list
