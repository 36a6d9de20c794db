/*
 * Turns a plate list and its results file into the two sheets of a workbook and writes them out.
 * ExportResultsWorkbook reads the list, then the results file, which it reads twice: once as
 * answered records for the latest sheet and once line by line for the full sheet. It then builds
 * both sheets and replaces the workbook file in one write. Small helpers turn counts, texts and
 * ISO times into typed cells, and they mark the count cells of a plate whose count rose. The first
 * failing step decides the outcome, and nothing is written before every read has succeeded.
 */
#include "list_engine/results_workbook.h"

#include <charconv>

#include "list_engine/files.h"
#include "list_engine/results_file.h"
#include "text/gbk_utf8.h"

namespace vq::list {
namespace {

using workbook::OutCell;

// An empty text is an empty cell, as the spreadsheet holds it.
OutCell TextCell(std::string text) {
  if (text.empty()) return {};
  OutCell cell;
  cell.kind = OutCell::Kind::kText;
  cell.text = std::move(text);
  return cell;
}

// The int64 count is stored as a double, which holds it exactly up to 2^53 in magnitude; `marked`
// flags a cell whose count rose.
OutCell NumberCell(std::int64_t number, bool marked = false) {
  OutCell cell;
  cell.kind = OutCell::Kind::kNumber;
  cell.number = static_cast<double>(number);
  cell.marked = marked;
  return cell;
}

OutCell OptionalNumberCell(const std::optional<std::int64_t>& number, bool marked = false) {
  return number ? NumberCell(*number, marked) : OutCell{};
}

// A time the spreadsheet sorts; one that cannot be read stays text, nothing stays empty.
OutCell TimeCell(const std::string& iso) {
  if (iso.empty()) return {};
  const std::optional<workbook::CivilTime> time = CivilTimeOf(iso);
  if (!time) return TextCell(iso);
  OutCell cell;
  cell.kind = OutCell::Kind::kTime;
  cell.time = *time;
  return cell;
}

bool ReadDigits(std::string_view text, std::size_t at, std::size_t count, int& value) {
  // The bounds test comes first, so from_chars never reads past the text.
  if (at + count > text.size()) return false;
  const char* first = text.data() + at;
  const auto [end, error] = std::from_chars(first, first + count, value);
  // The whole field must be digits: "2a" fails because `end` stops short of `first + count`.
  return error == std::errc() && end == first + count;
}

workbook::OutSheet LatestSheet(const PlateList& list, const AnsweredRecords& records) {
  workbook::OutSheet sheet;
  // The header is the plate column, then the roster's own columns, then five fixed columns, so
  // each row must push cells in that same order.
  sheet.name = "最新";
  sheet.header.emplace_back("车牌");
  sheet.header.insert(sheet.header.end(), list.roster_columns.begin(), list.roster_columns.end());
  for (const char* title : {"违章数", "变化", "查询时间", "上次违章数", "上次查询时间"}) {
    sheet.header.emplace_back(title);
  }
  // Rows follow the list's order, and every plate gets a row, even one with no record.
  for (const ListedPlate& plate : list.plates) {
    const Text whole = FullPlate(plate);
    std::vector<OutCell> row;
    row.push_back(TextCell(GbkToUtf8(whole)));
    for (std::size_t i = 0; i < list.roster_columns.size(); ++i) {
      // A plate with fewer roster values than the roster has columns is padded with empty cells,
      // so the later columns stay aligned.
      row.push_back(i < plate.roster_values.size() ? TextCell(plate.roster_values[i]) : OutCell{});
    }
    // Records are keyed by the GBK bytes of the full plate, while the cell shows it converted to
    // UTF-8.
    const auto found = records.plates.find(std::string(whole.View()));
    const PlateHistory* history = found == records.plates.end() ? nullptr : &found->second;
    const std::optional<Check> latest = history ? history->found : std::nullopt;
    const std::optional<Check> before = history ? history->found_before : std::nullopt;
    const std::optional<std::int64_t> change =
        latest && before ? std::optional(latest->count - before->count) : std::nullopt;
    const bool rose = change && *change > 0;
    row.push_back(latest ? NumberCell(latest->count, rose) : OutCell{});
    row.push_back(OptionalNumberCell(change, rose));
    row.push_back(latest ? TimeCell(latest->at) : OutCell{});
    row.push_back(before ? NumberCell(before->count) : OutCell{});
    row.push_back(before ? TimeCell(before->at) : OutCell{});
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

workbook::OutSheet RecordsSheet(const std::vector<StoredRecord>& all) {
  workbook::OutSheet sheet;
  sheet.name = "全部记录";
  sheet.header = {"车牌",       "结果",         "违章数", "查询时间", "轮次",
                  "上次违章数", "上次查询时间", "变化",   "原因"};
  // Only the newest records are kept: with 1,048,580 records, `skipped` is 5 and rows start at
  // index 5.
  const std::size_t skipped = all.size() > kWorkbookRowLimit ? all.size() - kWorkbookRowLimit : 0;
  for (std::size_t i = skipped; i < all.size(); ++i) {
    const StoredRecord& record = all[i];
    const bool rose = record.change && *record.change > 0;
    std::vector<OutCell> row;
    row.push_back(TextCell(record.province + record.plate));
    row.push_back(TextCell(record.found ? "查到" : "失败"));
    row.push_back(OptionalNumberCell(record.count, rose));
    row.push_back(TimeCell(record.answered_at));
    row.push_back(TimeCell(record.round));
    row.push_back(record.previous ? NumberCell(record.previous->count) : OutCell{});
    row.push_back(record.previous ? TimeCell(record.previous->at) : OutCell{});
    row.push_back(OptionalNumberCell(record.change, rose));
    // The round name goes through TimeCell like any other time, so a round that reads as a time
    // sorts as one.
    row.push_back(record.reason.empty() ? OutCell{} : TextCell(record.reason));
    sheet.rows.push_back(std::move(row));
  }
  return sheet;
}

}  // namespace

// Reads the fixed positions of the first 19 characters and ignores the offset:
// "2026-12-13T06:30:00+08:00" gives 2026, 12, 13, 6, 30, 0.
std::optional<workbook::CivilTime> CivilTimeOf(std::string_view iso) {
  // YYYY-MM-DDTHH:MM:SS, then the offset, which the local time already includes.
  workbook::CivilTime time;
  const bool read = iso.size() >= 19 && iso[4] == '-' && iso[7] == '-' && iso[10] == 'T' &&
                    iso[13] == ':' && iso[16] == ':' && ReadDigits(iso, 0, 4, time.year) &&
                    ReadDigits(iso, 5, 2, time.month) && ReadDigits(iso, 8, 2, time.day) &&
                    ReadDigits(iso, 11, 2, time.hour) && ReadDigits(iso, 14, 2, time.minute) &&
                    ReadDigits(iso, 17, 2, time.second);
  // Each field is checked against a plain range; the day is not checked against its month, so a
  // date such as 02-31 still passes.
  const bool sensible = read && time.year >= 1900 && time.year <= 9999 && time.month >= 1 &&
                        time.month <= 12 && time.day >= 1 && time.day <= 31 && time.hour < 24 &&
                        time.minute < 60 && time.second < 60;
  if (!sensible) return std::nullopt;
  return time;
}

std::vector<StoredRecord> AllRecords(std::string_view results_bytes, RecordFormat format) {
  std::vector<StoredRecord> all;
  // Each line is cut at '\n' and a trailing '\r' is dropped. A last line with no newline is still
  // read, and a final newline leaves nothing, which ends the loop.
  while (!results_bytes.empty()) {
    const std::size_t end = results_bytes.find('\n');
    std::string_view line = results_bytes.substr(0, end);
    if (line.ends_with('\r')) line.remove_suffix(1);
    // Lines that ReadRecordLine does not take as records, such as the header or a blank line, are
    // left out without error.
    if (std::optional<StoredRecord> record = ReadRecordLine(line, format)) {
      all.push_back(std::move(*record));
    }
    if (end == std::string_view::npos) break;
    results_bytes.remove_prefix(end + 1);
  }
  return all;
}

std::vector<workbook::OutSheet> ResultsSheets(const PlateList& list, const AnsweredRecords& records,
                                              const std::vector<StoredRecord>& all) {
  std::vector<workbook::OutSheet> sheets;
  sheets.push_back(LatestSheet(list, records));
  sheets.push_back(RecordsSheet(all));
  return sheets;
}

ExportOutcome ExportResultsWorkbook(const std::string& list_path, const std::string& results_path,
                                    RecordFormat format, const std::string& book_path) {
  using Kind = ExportOutcome::Kind;
  FileRead list_file = ReadWholeFile(list_path, kPlateListByteLimit);
  if (list_file.state != FileRead::State::kRead) {
    return {Kind::kListUnusable, list_file.error, std::nullopt, 0, 0};
  }
  const PlateList list = ReadPlateList(list_file.bytes);
  // A list with no plates is refused; when the whole file has a problem, its kind is passed on so
  // the front end can word it.
  if (list.plates.empty()) {
    const ListProblem* whole = WholeFileProblem(list);
    return {Kind::kListUnusable, "no plates", whole ? std::optional(whole->kind) : std::nullopt, 0,
            0};
  }
  FileRead results = ReadWholeFile(results_path, kResultsReadLimit);
  // A missing results file is read as an empty one, which gives the list's rows with no counts.
  if (results.state == FileRead::State::kMissing) results = {FileRead::State::kRead, {}, {}};
  if (results.state != FileRead::State::kRead) {
    return {Kind::kResultsUnusable, results.error, std::nullopt, 0, 0};
  }
  const AnsweredRecords records = ReadAnsweredRecords(results.bytes, format);
  // A non-zero problem_line means some line is not one of our records; the workbook is refused
  // rather than built from part of the file.
  if (records.problem_line != 0) {
    return {Kind::kResultsUnusable,
            "line " + std::to_string(records.problem_line) + ": " + records.problem, std::nullopt,
            0, 0};
  }
  const std::vector<workbook::OutSheet> sheets =
      ResultsSheets(list, records, AllRecords(results.bytes, format));
  // ReplaceWholeFile returns an empty text on success, and otherwise the reason.
  std::string failed = ReplaceWholeFile(book_path, workbook::WriteWorkbook(sheets));
  if (!failed.empty()) return {Kind::kCannotWrite, std::move(failed), std::nullopt, 0, 0};
  // The record count is that of the written sheet, so it is capped at kWorkbookRowLimit, not the
  // number of records in the file.
  return {Kind::kWritten, {}, std::nullopt, sheets[0].rows.size(), sheets[1].rows.size()};
}

}  // namespace vq::list
