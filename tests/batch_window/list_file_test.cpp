// The list a batch window opens: the results file beside it, its rows, a pasted column.
#include "batch_window/list_file.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "batch_window/batch_model.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Utf8;

TEST(ListFile, ResultsGoBesideTheList) {
  // Each case puts ".results.csv" in place of the name's last extension; a dot in a folder
  // ("a.b/fleet") or a leading dot ("/home/a/.fleet") is not taken as one, so those names only
  // gain the suffix, and both slash kinds count as separators.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fleet.txt", "fleet.results.csv"},
      {"/home/a/fleet.csv", "/home/a/fleet.results.csv"},
      {"fleet", "fleet.results.csv"},
      {"a.b/fleet", "a.b/fleet.results.csv"},
      {"C:\\lists.2026\\fleet.list.txt", "C:\\lists.2026\\fleet.list.results.csv"},
      {"/home/a/.fleet", "/home/a/.fleet.results.csv"},
  };
  // Streaming the list path names the failing case in the message.
  for (const auto& [list, results] : cases) EXPECT_EQ(ResultsPathFor(list), results) << list;
}

TEST(ListFile, TheWorkbookIsSuggestedBesideTheList) {
  EXPECT_EQ(WorkbookPathFor("/home/a/fleet.txt"), "/home/a/fleet.xlsx");
  // Never the list itself.
  EXPECT_EQ(WorkbookPathFor("C:\\lists.2026\\roster.XLSX"), "C:\\lists.2026\\roster.results.xlsx");
  EXPECT_EQ(WorkbookPathFor("a.b/fleet"), "a.b/fleet.xlsx");
  // The name is what follows the last slash or backslash, or the whole string when there is
  // neither.
  EXPECT_EQ(FileNameOf("C:\\lists\\fleet.xlsx"), "fleet.xlsx");
  EXPECT_EQ(FileNameOf("/home/a/fleet.xlsx"), "fleet.xlsx");
  EXPECT_EQ(FileNameOf("fleet.xlsx"), "fleet.xlsx");
}

TEST(ListFile, OpensAListAndShowsWhatAnEarlierRunFound) {
  const test::Folder folder;
  test::WriteWhole(folder / "fleet.txt",
                   std::string(Utf8(u8"京A12345\n沪B6789X\n# note\nXYZ\n京A12345\n")));
  const OpenedList opened = OpenListFile((folder / "fleet.txt").string());
  ASSERT_TRUE(opened.read);
  ASSERT_EQ(opened.list.plates.size(), 2u);
  ASSERT_EQ(opened.list.problems.size(), 1u);
  // Problems carry the file's line number counted from 1, with comment lines included.
  EXPECT_EQ(opened.list.problems[0].line, 4);

  // Records are keyed by the GBK plate, province included; 沪B6789X was checked in the latest
  // round, 京A12345 only in an earlier one.
  list::AnsweredRecords records;
  records.latest_round = "2026-12-12T22:30:00+08:00";
  records.plates[std::string(Utf8ToGbk(Utf8(u8"沪B6789X")).View())] = {
      records.latest_round,
      list::Check{5, "2026-12-12T22:30:05+08:00"},
      list::Check{2, "2026-12-01T09:00:00+08:00"},
      "",
      {}};
  records.plates[std::string(Utf8ToGbk(Utf8(u8"京A12345")).View())] = {
      "2026-12-01T09:00:00+08:00",
      list::Check{4, "2026-12-01T09:00:01+08:00"},
      std::nullopt,
      "",
      {}};
  // Rows follow the list's order, not the map's.
  const std::vector<BatchRow> rows = RowsOfList(opened.list.plates, records);
  ASSERT_EQ(rows.size(), 2u);
  // Found only in an earlier round: to be asked, its last check shown.
  EXPECT_EQ(GbkToUtf8(rows[0].plate), Utf8(u8"京A12345"));
  EXPECT_EQ(rows[0].state, RowState::kWaiting);
  EXPECT_EQ(rows[0].change, Change::kNotChecked);
  // An earlier round's check moves to the previous column as count and date, and the row is left
  // to be asked again.
  EXPECT_EQ(GbkToUtf8(CellText(rows[0], Column::kPrevious)), "4 (2026-12-01)");
  // Found in the latest round: done, with its count, time and change.
  EXPECT_EQ(rows[1].state, RowState::kDone);
  // line is the file line (1-based); order is the position among the list's plates (0-based).
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[1].order, 1);
  EXPECT_EQ(GbkToUtf8(CellText(rows[1], Column::kCount)), "5");
  EXPECT_EQ(rows[1].asked_at, "2026-12-12T22:30:05+08:00");
  // Change is this round's count minus the earlier check's: 5 − 2 = +3.
  EXPECT_EQ(GbkToUtf8(CellText(rows[1], Column::kChange)), "+3");
  EXPECT_EQ(GbkToUtf8(CellText(rows[1], Column::kPrevious)), "2 (2026-12-01)");
}

TEST(ListFile, SaysWhyAListCannotBeOpened) {
  const test::Folder folder;
  // A file of only a comment and a blank line opens but yields no plates, a different error from a
  // missing file.
  test::WriteWhole(folder / "empty.txt", "# nothing\n\n");
  const std::vector<std::pair<std::string, std::u8string_view>> cases = {
      {(folder / "missing.txt").string(), u8"找不到文件"},
      {(folder / "empty.txt").string(), u8"名单中没有车牌"},
  };
  for (const auto& [path, error] : cases) {
    const OpenedList opened = OpenListFile(path);
    EXPECT_FALSE(opened.read);
    // Errors are GBK text, converted back to compare with the UTF-8 expectation.
    EXPECT_EQ(GbkToUtf8(opened.error), Utf8(error));
  }
}

TEST(ListFile, ReadsTheRoundsOfTheResultsBesideTheList) {
  const test::Folder folder;
  // A BOM, CRLF line ends and nine columns; 京A12345 has a row in each of two rounds.
  test::WriteWhole(
      folder / "fleet.results.csv",
      std::string(
          Utf8(u8"\xEF\xBB\xBFprovince,plate,count,outcome,answered_at,round,previous_count,"
               u8"previous_at,change\r\n"
               u8"京,A12345,3,found,2026-12-01T09:00:05+08:00,2026-12-01T09:00:00+08:00,,,\r\n"
               u8"京,A12345,4,found,2026-12-12T22:30:05+08:00,2026-12-12T22:30:00+08:00,3,"
               u8"2026-12-01T09:00:05+08:00,+1\r\n"
               u8"京,A99999,,failed,2026-12-12T22:30:07+08:00,2026-12-12T22:30:00+08:00,,,\r\n")));
  const list::AnsweredRecords records = ReadResults((folder / "fleet.results.csv").string());
  EXPECT_EQ(records.latest_round, "2026-12-12T22:30:00+08:00");
  const list::PlateChecks checks =
      records.ChecksOf(std::string(Utf8ToGbk(Utf8(u8"京A12345")).View()));
  // this_round holds the latest round's check and before the earlier one's, which the change
  // column is computed against.
  EXPECT_EQ(checks.this_round, (list::Check{4, "2026-12-12T22:30:05+08:00"}));
  EXPECT_EQ(checks.before, (list::Check{3, "2026-12-01T09:00:05+08:00"}));
  // A failure of the latest round is kept, with its time (a file of nine columns has no cause).
  const list::PlateChecks failed =
      records.ChecksOf(std::string(Utf8ToGbk(Utf8(u8"京A99999")).View()));
  EXPECT_FALSE(failed.this_round);
  EXPECT_EQ(failed.failed, (list::Failure{"", "2026-12-12T22:30:07+08:00"}));

  // Its row reads failed, not waiting: the plate was asked in this round and not answered.
  test::WriteWhole(folder / "fleet.txt", std::string(Utf8(u8"京A99999\n")));
  const std::vector<BatchRow> rows =
      RowsOfList(OpenListFile((folder / "fleet.txt").string()).list.plates, records);
  ASSERT_EQ(rows.size(), 1u);
  // The failure's time becomes the row's asked_at, so it shows when the attempt happened.
  EXPECT_EQ(rows[0].state, RowState::kFailed);
  EXPECT_EQ(rows[0].asked_at, "2026-12-12T22:30:07+08:00");

  // Missing, and not records of ours: nothing to show.
  test::WriteWhole(folder / "other.csv", "name,age\r\nzhang,3\r\n");
  // Both a missing file and a CSV with other headings give empty records rather than an error.
  for (const char* name : {"none.csv", "other.csv"}) {
    const list::AnsweredRecords none = ReadResults((folder / name).string());
    EXPECT_TRUE(none.latest_round.empty()) << name;
    EXPECT_TRUE(none.plates.empty()) << name;
  }
}

}  // namespace
}  // namespace vq::batch
