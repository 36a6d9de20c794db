// The guard against CSV injection: a spreadsheet runs a cell that begins with = + - @ (or a tab
// or CR before them) as a formula. Every cell the records writer makes goes through CsvGuarded,
// and the reader undoes exactly that with CsvUnguarded.
#pragma once

#include <string>
#include <string_view>

namespace vq::list {

// `cell` with a ' put before it when it begins with = + - @, a tab, a CR or ' itself (the last so
// that the reader can always take one ' away). A plain whole number ("-1", "42") is no formula
// and stays as it is, so that a spreadsheet takes it as a number. Pure.
[[nodiscard]] std::string CsvGuarded(std::string_view cell);

// `cell` with one leading ' taken away, if it has one. Pure.
[[nodiscard]] std::string_view CsvUnguarded(std::string_view cell);

}  // namespace vq::list
