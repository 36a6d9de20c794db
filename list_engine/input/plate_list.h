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

namespace vq::list {

// A list file larger than this is refused by the caller before it is read whole.
inline constexpr std::uint64_t kPlateListByteLimit = 16u * 1024u * 1024u;
// A line longer than this (in bytes, line end not counted) is a problem, not a plate: no plate
// and no sensible CSV row of plates comes near it.
inline constexpr std::size_t kPlateLineByteLimit = 1024;
// A problem's line_utf8 holds at most this many bytes of the line, then "...".
inline constexpr std::size_t kProblemLineByteLimit = 200;
// A roster's row may be longer than a plate's line (its remarks), up to this; its plate cell is
// still held to kPlateLineByteLimit.
inline constexpr std::size_t kRosterLineByteLimit = 16 * 1024;
// A roster brings along at most this many of its other columns, each value cut to this many bytes.
inline constexpr std::size_t kRosterColumnLimit = 12;
inline constexpr std::size_t kRosterValueByteLimit = 200;

// One plate of a list or of the command line.
struct ListedPlate {
  std::int32_t province_index = -1;  // 0..30, row of the province table
  Text plate;                        // GBK bytes after the province character, as sent
  std::int64_t line = 0;             // 1-based line number in the list (0 for a command-line plate)
  // Not 6 or 7 characters after the province, or holds I or O (the caller warns; such a plate is
  // still asked).
  bool unusual_shape = false;
  // Written with a space or a dash inside, or with lower-case letters, and read without them.
  bool written_loosely = false;
  // A roster's other columns for this plate (UTF-8, in PlateList::roster_columns' order).
  std::vector<std::string> roster_values;
};

// A line that cannot be used, named with its number before anything is sent.
struct ListProblem {
  enum class Kind {
    kUnknownProvince,   // the first character is not one of the province table's
    kNoPlate,           // nothing follows the province character
    kNotGbk,            // a character that code page 936 cannot hold
    kTooLong,           // longer than kPlateLineByteLimit
    kBadQuotes,         // the first CSV field opens a quote it does not close, or has text after it
    kControlCharacter,  // a control character (a zero byte, a tab, a lone CR) inside the plate
    kUtf16,             // the whole list is UTF-16 ("Unicode" in Notepad); reported once, line 1
    // after the province, a character that is neither an ASCII letter or digit nor a Chinese
    // character (a space, a dot, "=", "+", "-", "@", a full-width form)
    kNotPlateCharacter,
    // A spreadsheet that gives no rows (reported once, line 0): saved with a password, an old
    // binary .xls, too large once unpacked, or damaged.
    kWorkbookEncrypted,
    kWorkbookOldBinary,
    kWorkbookTooLarge,
    kWorkbookDamaged,
  };
  std::int64_t line = 0;
  Kind kind = Kind::kUnknownProvince;
  // The offending line as UTF-8 for messages: what is not UTF-8 becomes "?", and a line longer
  // than kProblemLineByteLimit is cut there (at a character's start) and ends in "...".
  std::string line_utf8;
  // The line is a CSV row whose plate is not whole in its first column: the province alone there
  // and the rest after it, or no province there but a later column starting with one.
  bool plate_outside_first_column = false;
};

struct PlateList {
  std::vector<ListedPlate> plates;    // in list order, each distinct plate once
  std::vector<ListProblem> problems;  // in line order
  std::int64_t duplicates = 0;        // lines skipped as repeats of an earlier plate
  // The header line skipped (0: none). A roster's: the first of the first rows that names its
  // plate column (rows above it are titles, skipped too). Otherwise the first line that is neither
  // blank nor a comment, when it holds a comma and its first field has no digit and starts with
  // no province (such as "plate,owner").
  std::int64_t header_line = 0;
  // Plates written loosely (see ListedPlate::written_loosely), for saying so once.
  std::int64_t written_loosely = 0;
  // Read as GBK, yet some lines are UTF-8 starting with a province: the list mixes encodings.
  bool mixed_encodings = false;
  // A roster's columns other than the plate's (UTF-8 header names, in the roster's order); empty
  // for a list without a header naming its plate column.
  std::vector<std::string> roster_columns;
};

// Bytes of a whole list: UTF-8 with or without BOM, or GBK, told apart by content; one plate per
// line or the first column of a CSV (RFC 4180 quoting; a quoted field ends on its own line), or a
// roster: a CSV whose header row names its plate column, read from that column with its other
// columns alongside; blank lines (a CSV row of empty fields too) and lines starting with '#'
// skipped; CR LF or LF. An .xlsx workbook is read as the CSV of its first sheet (or the first
// whose rows name a plate column), its line numbers the sheet's row numbers. Spaces and tabs
// around the line, the field and the part after the province are trimmed; spaces and dashes
// inside the plate dropped and lower-case ASCII letters upper-cased, as plates are written.
// Lines naming the same plate so are one plate, asked once. Never fails: what it cannot use is a
// problem.
[[nodiscard]] PlateList ReadPlateList(std::string_view bytes);

// The problem that is the whole file's (a workbook that gives no rows), when there is one.
[[nodiscard]] const ListProblem* WholeFileProblem(const PlateList& list);

// One plate typed on the command line, as UTF-8 (line 0): trimmed and upper-cased as a list's line,
// but taken whole (no CSV field, no comment); the empty argument is kUnknownProvince.
[[nodiscard]] std::variant<ListedPlate, ListProblem> ReadPlateArgument(std::string_view utf8);

// The whole plate for messages and records: province character + plate, as GBK.
[[nodiscard]] Text FullPlate(const ListedPlate& plate);

}  // namespace vq::list
