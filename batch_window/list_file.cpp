#include "batch_window/list_file.h"

#include <string>

#include "batch_window/batch_texts.h"
#include "batch_window/round_facts.h"
#include "list_engine/files.h"
#include "list_engine/input/answered_records.h"
#include "list_engine/results_file.h"
#include "text/gbk_utf8.h"

namespace vq::batch {

std::string ResultsPathFor(const std::string& list_path_utf8) {
  const std::size_t folder_end = list_path_utf8.find_last_of("/\\");
  const std::size_t name_start = folder_end == std::string::npos ? 0 : folder_end + 1;
  std::size_t name_end = list_path_utf8.rfind('.');
  // A name that only starts with a dot (".fleet") has no extension to replace.
  if (name_end == std::string::npos || name_end <= name_start) name_end = list_path_utf8.size();
  return list_path_utf8.substr(0, name_end) + ".results.csv";
}

OpenedList OpenListFile(const std::string& path_utf8) {
  OpenedList opened;
  list::FileRead file = list::ReadWholeFile(path_utf8, list::kPlateListByteLimit);
  switch (file.state) {
    case list::FileRead::State::kRead:
      opened.read = true;
      opened.list = list::ReadPlateList(file.bytes);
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

list::AnsweredRecords ReadResults(const std::string& path_utf8) {
  list::FileRead file = list::ReadWholeFile(path_utf8, list::kResultsReadLimit);
  if (file.state != list::FileRead::State::kRead) return {};
  list::AnsweredRecords records = list::ReadAnsweredRecords(file.bytes, list::RecordFormat::kCsv);
  // Let the bytes go before the records are handed on: only one of them is held for long.
  file = {};
  if (records.problem_line != 0) return {};
  return records;
}

}  // namespace vq::batch
