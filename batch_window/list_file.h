// The list a batch window works on: read from a file or from a pasted column, and the results
// file that goes beside it. Any thread; each function returns a new value.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "batch_window/batch_row.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/input/plate_list.h"
#include "text/text.h"

namespace vq::batch {

// fleet.txt -> fleet.results.csv in the same folder (UTF-8 names; '/' or '\' part folders).
[[nodiscard]] std::string ResultsPathFor(const std::string& list_path_utf8);
// fleet.txt -> fleet.xlsx in the same folder (roster.xlsx -> roster.results.xlsx): where its
// workbook is suggested to go.
[[nodiscard]] std::string WorkbookPathFor(const std::string& list_path_utf8);
// The file's name alone: /home/li/fleet.xlsx -> fleet.xlsx.
[[nodiscard]] std::string FileNameOf(const std::string& path_utf8);

struct OpenedList {
  bool read = false;
  Text error;  // without `read`: why (GBK), to follow the file's name
  list::PlateList list;
};

// Reads and checks a whole list file (the command line's reader and limit).
[[nodiscard]] OpenedList OpenListFile(const std::string& path_utf8);

// The table's rows of a list's plates, in list order, as the records' latest round holds them: a
// plate found in it is done, with that check's count and time; one that failed in it (and was not
// found since) failed, with why; any other waits. Every row shows the plate's latest found check
// of an earlier round, and a roster's other columns for it.
[[nodiscard]] std::vector<BatchRow> RowsOfList(const std::vector<list::ListedPlate>& plates,
                                               const list::AnsweredRecords& records);

// A roster's other columns' names as the table heads them (GBK).
[[nodiscard]] std::vector<Text> RosterTitles(const list::PlateList& list);

// What the results file at `path_utf8` holds; nothing when it is missing, unreadable, too large
// or not our records (the run's own opening of it reports that). It reads the whole file: call it
// off the window's thread.
[[nodiscard]] list::AnsweredRecords ReadResults(const std::string& path_utf8);

}  // namespace vq::batch
