// Plates for the command line: one typed as an argument, or a whole list read from a file.
//
// Every function returns a new value, holds no state and may be called on any thread. None fails:
// what cannot be used is reported as a problem naming its line.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "text/text.h"

namespace vq::cli {

// A list file larger than this is refused by the caller before it is read whole.
inline constexpr std::uint64_t kPlateListByteLimit = 16u * 1024u * 1024u;
// A line longer than this (in bytes, line end not counted) is a problem, not a plate.
inline constexpr std::size_t kPlateLineByteLimit = 256;

// One plate of a list or of the command line.
struct ListedPlate {
  std::int32_t province_index = -1;  // 0..30, row of the province table
  Text plate;                        // GBK bytes after the province character, as sent
  std::int64_t line = 0;             // 1-based line number in the list (0 for a command-line plate)
  bool unusual_shape = false;        // not 6 or 7 characters after the province, or holds I or O
};

// A line that cannot be used, named with its number before anything is sent.
struct ListProblem {
  enum class Kind {
    kUnknownProvince,  // the first character is not one of the province table's
    kNoPlate,          // nothing follows the province character
    kNotGbk,           // a character that code page 936 cannot hold
    kTooLong,          // longer than kPlateLineByteLimit
  };
  std::int64_t line = 0;
  Kind kind = Kind::kUnknownProvince;
  std::string line_utf8;  // the offending line, as UTF-8 for messages
};

struct PlateList {
  std::vector<ListedPlate> plates;    // in list order, each distinct plate once
  std::vector<ListProblem> problems;  // in line order
  std::int64_t duplicates = 0;        // lines skipped as repeats of an earlier plate
};

// Bytes of a whole list: UTF-8 with or without BOM, or GBK, told apart by content; one plate per
// line or the first column of a CSV (quoted fields allowed); blank lines and lines starting with
// '#' skipped; surrounding spaces trimmed; CR LF or LF. Lower-case ASCII letters are upper-cased,
// as plates are written. Never fails: what it cannot use is a problem.
[[nodiscard]] PlateList ReadPlateList(std::string_view bytes);

// One plate typed on the command line, as UTF-8; read as one line of a list would be (line 0).
[[nodiscard]] std::variant<ListedPlate, ListProblem> ReadPlateArgument(std::string_view utf8);

// The whole plate for messages and records: province character + plate, as GBK.
[[nodiscard]] Text FullPlate(const ListedPlate& plate);

}  // namespace vq::cli
