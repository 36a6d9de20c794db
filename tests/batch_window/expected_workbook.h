// The bytes a list's workbook should hold: the writer's, for the sheets of the list and results
// files as they stand, built here as the export builds them, so that a test compares the file it
// finds with them whatever the writer packs.
#pragma once

#include <filesystem>
#include <string>

#include "list_engine/input/answered_records.h"
#include "list_engine/input/plate_list.h"
#include "list_engine/results_workbook.h"
#include "tests/support/test_files.h"
#include "workbook/write/workbook_writer.h"

namespace vq::test {

inline std::string ExpectedWorkbook(const std::filesystem::path& list_path,
                                    const std::filesystem::path& results_path) {
  const std::string list = ReadWhole(list_path);
  const std::string results = ReadWhole(results_path);
  return workbook::WriteWorkbook(list::ResultsSheets(
      list::ReadPlateList(list), list::ReadAnsweredRecords(results, list::RecordFormat::kCsv),
      list::AllRecords(results, list::RecordFormat::kCsv)));
}

}  // namespace vq::test
