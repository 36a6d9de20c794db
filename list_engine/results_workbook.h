// The workbook of a list's results, for the office: a sheet 最新 with one row per plate of the list
// (its roster's columns, the latest count, the change since the check before, when each was) and
// a sheet 全部记录 with every record of the results file. Built from the files alone, asking
// nothing; the same files give the same bytes.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "list_engine/input/answered_records.h"
#include "list_engine/input/plate_list.h"
#include "workbook/write/workbook_writer.h"

namespace vq::list {

// A sheet holds at most this many rows below its header (a spreadsheet's 1,048,576 rows in all);
// beyond it 全部记录 keeps the latest records.
inline constexpr std::size_t kWorkbookRowLimit = 1'048'575;

// An ISO 8601 local time as the records write it ("2026-12-13T06:30:00+08:00"), as the local
// time it names; nothing when it is not one.
[[nodiscard]] std::optional<workbook::CivilTime> CivilTimeOf(std::string_view iso);

// Every record of a results file, in file order (lines that are not records skipped).
[[nodiscard]] std::vector<StoredRecord> AllRecords(std::string_view results_bytes,
                                                   RecordFormat format);

// The two sheets, from the list's plates and the results file read both ways.
[[nodiscard]] std::vector<workbook::OutSheet> ResultsSheets(const PlateList& list,
                                                            const AnsweredRecords& records,
                                                            const std::vector<StoredRecord>& all);

struct ExportOutcome {
  enum class Kind {
    kWritten,
    kListUnusable,     // the list cannot be read, or holds no plate
    kResultsUnusable,  // the results file cannot be read, or is not our records
    kCannotWrite,      // the workbook cannot be written (say, it is open in a spreadsheet)
  } kind = Kind::kWritten;
  std::string detail;  // the system's or the reader's words (UTF-8); empty when written
  // kListUnusable: the problem of the whole file (a workbook that gives no rows), when that is why.
  std::optional<ListProblem::Kind> list_problem;
  std::size_t plates = 0;
  std::size_t records = 0;
};

// Writes the workbook of the list at `list_path` and its results file to `book_path` (whole or
// not at all). A missing results file gives a workbook of the list with no counts. Blocks on the
// files; any thread.
[[nodiscard]] ExportOutcome ExportResultsWorkbook(const std::string& list_path,
                                                  const std::string& results_path,
                                                  RecordFormat format,
                                                  const std::string& book_path);

}  // namespace vq::list
