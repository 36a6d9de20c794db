/*
 * Derives the files beside a list (results CSV, suggested workbook) from its path by cutting
 * strings, opens and checks a list file, and builds the table's rows by joining the list's plates
 * with the answered records. Every shown string is converted from UTF-8 to GBK here. Both readers
 * load the whole file under a byte limit. ReadResults answers empty records on any failure, so a
 * caller treats a bad results file like none.
 */
#include "batch_window/list_file.h"

#include <string>

#include "batch_window/batch_texts.h"
#include "batch_window/round_facts.h"
#include "list_engine/files.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/results_file.h"
#include "text/gbk_utf8.h"

namespace vq::batch {

namespace {

// Index just past the last '/' or '\', or 0 for a bare name: "li/fleet.txt" gives 3.
std::size_t NameStart(const std::string& path_utf8) {
  const std::size_t folder_end = path_utf8.find_last_of("/\\");
  return folder_end == std::string::npos ? 0 : folder_end + 1;
}

// The path without its file's extension.
std::string WithoutExtension(const std::string& path_utf8) {
  // "/home/li/fleet.txt" is cut to "/home/li/fleet". "/home/li/.fleet" keeps its whole path, since
  // its dot sits at the name's start. "a.b/fleet" also stays whole, since its only dot lies in a
  // folder.
  std::size_t name_end = path_utf8.rfind('.');
  // A name that only starts with a dot (".fleet") has no extension to replace.
  if (name_end == std::string::npos || name_end <= NameStart(path_utf8)) {
    name_end = path_utf8.size();
  }
  return path_utf8.substr(0, name_end);
}

}  // namespace

std::string ResultsPathFor(const std::string& list_path_utf8) {
  // "fleet.txt" gives "fleet.results.csv"; ".fleet" gives ".fleet.results.csv".
  return WithoutExtension(list_path_utf8) + ".results.csv";
}

std::string WorkbookPathFor(const std::string& list_path_utf8) {
  std::string stem = WithoutExtension(list_path_utf8);
  // The cut part, dot included; empty when the name has no extension.
  std::string extension = list_path_utf8.substr(stem.size());
  // Only ASCII letters are lowered, so "Roster.XLSX" counts as a workbook and gives
  // "Roster.results.xlsx".
  for (char& c : extension) c = static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c);
  // A roster that is a workbook itself is not suggested to be written over.
  return stem + (extension == ".xlsx" ? ".results.xlsx" : ".xlsx");
}

std::string FileNameOf(const std::string& path_utf8) {
  return path_utf8.substr(NameStart(path_utf8));
}

// `read` ends true only when the bytes came in and the list has no whole-file problem and is not
// wholly empty. A list with no plates but some problem lines still counts as read. Each failing
// state leaves its own error text.
OpenedList OpenListFile(const std::string& path_utf8) {
  OpenedList opened;
  list::FileRead file = list::ReadWholeFile(path_utf8, list::kPlateListByteLimit);
  switch (file.state) {
    case list::FileRead::State::kRead:
      opened.read = true;
      opened.list = list::ReadPlateList(file.bytes);
      // A whole-file problem overrides a successful read, whatever plates were found.
      if (const list::ListProblem* whole = list::WholeFileProblem(opened.list)) {
        opened.read = false;
        opened.error = ProblemReason(whole->kind);
      } else if (opened.list.plates.empty() && opened.list.problems.empty()) {
        opened.read = false;
        opened.error = EmptyListText();
      }
      break;
    case list::FileRead::State::kMissing:
      opened.error = NoSuchFileText();
      break;
    case list::FileRead::State::kTooLarge:
      opened.error = TooLargeText();
      break;
    case list::FileRead::State::kFailed:
      opened.error = Utf8ToGbk(file.error);
      break;
  }
  return opened;
}

// `order` is the row's index in the result, so rows run 0, 1, 2… in list order. When a plate has
// both a found check and a failure this round, the found one decides. A plate with neither keeps
// BatchRow's default state.
std::vector<BatchRow> RowsOfList(const std::vector<list::ListedPlate>& plates,
                                 const list::AnsweredRecords& records) {
  std::vector<BatchRow> rows;
  rows.reserve(plates.size());
  for (const list::ListedPlate& plate : plates) {
    BatchRow row;
    row.province_index = plate.province_index;
    row.plate = list::FullPlate(plate);
    row.line = plate.line;
    row.order = static_cast<std::int64_t>(rows.size());
    row.roster_values.reserve(plate.roster_values.size());
    for (const std::string& value : plate.roster_values) {
      row.roster_values.push_back(Utf8ToGbk(value));
    }
    // Records are looked up by the plate's full text.
    const list::PlateChecks checks = records.ChecksOf(std::string(row.plate.View()));
    row.previous = ShownCheck(checks.before);
    if (checks.this_round) {
      const RoundFacts facts = RoundFactsOf(checks.before, checks.this_round->count);
      row.state = RowState::kDone;
      row.count = Text(std::to_string(checks.this_round->count));
      row.asked_at = checks.this_round->at;
      row.change = facts.change;
      row.delta = facts.delta;
    } else if (checks.failed) {
      row.state = RowState::kFailed;
      row.asked_at = checks.failed->at;
      row.reason = checks.failed->reason;
    }
    rows.push_back(std::move(row));
  }
  return rows;
}

std::vector<Text> RosterTitles(const list::PlateList& list) {
  std::vector<Text> titles;
  titles.reserve(list.roster_columns.size());
  for (const std::string& title : list.roster_columns) titles.push_back(Utf8ToGbk(title));
  return titles;
}

// A missing, too large or unreadable file gives default, empty records, just as a malformed one
// does.
list::AnsweredRecords ReadResults(const std::string& path_utf8) {
  list::FileRead file = list::ReadWholeFile(path_utf8, list::kResultsReadLimit);
  if (file.state != list::FileRead::State::kRead) return {};
  list::AnsweredRecords records = list::ReadAnsweredRecords(file.bytes, list::RecordFormat::kCsv);
  // Let the bytes go before the records are handed on: only one of them is held for long.
  file = {};
  // One rejected line discards every record, not just that line.
  if (records.problem_line != 0) return {};
  return records;
}

}  // namespace vq::batch
