// The list a batch window opens: the results file beside it, its rows, a pasted column.
#include "batch_window/list_file.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Utf8;

TEST(ListFile, ResultsGoBesideTheList) {
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"fleet.txt", "fleet.results.csv"},
      {"/home/a/fleet.csv", "/home/a/fleet.results.csv"},
      {"fleet", "fleet.results.csv"},
      {"a.b/fleet", "a.b/fleet.results.csv"},
      {"C:\\lists.2026\\fleet.list.txt", "C:\\lists.2026\\fleet.list.results.csv"},
      {"/home/a/.fleet", "/home/a/.fleet.results.csv"},
  };
  for (const auto& [list, results] : cases) EXPECT_EQ(ResultsPathFor(list), results) << list;
}

TEST(ListFile, OpensAListAndShowsWhatAnEarlierRunFound) {
  const test::Folder folder;
  test::WriteWhole(folder / "fleet.txt",
                   std::string(Utf8(u8"京A12345\n沪B6789X\n# note\nXYZ\n京A12345\n")));
  const OpenedList opened = OpenListFile((folder / "fleet.txt").string());
  ASSERT_TRUE(opened.read);
  ASSERT_EQ(opened.list.plates.size(), 2u);
  ASSERT_EQ(opened.list.problems.size(), 1u);
  EXPECT_EQ(opened.list.problems[0].line, 4);

  const std::vector<BatchRow> rows =
      RowsOfList(opened.list, {std::string(Utf8ToGbk(Utf8(u8"沪B6789X")).View())});
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(GbkToUtf8(rows[0].plate), Utf8(u8"京A12345"));
  EXPECT_EQ(rows[0].state, RowState::kWaiting);
  EXPECT_EQ(rows[1].state, RowState::kDone);
  EXPECT_EQ(rows[1].line, 2);
  EXPECT_EQ(rows[1].order, 1);
}

TEST(ListFile, SaysWhyAListCannotBeOpened) {
  const test::Folder folder;
  test::WriteWhole(folder / "empty.txt", "# nothing\n\n");
  const std::vector<std::pair<std::string, std::u8string_view>> cases = {
      {(folder / "missing.txt").string(), u8"找不到文件"},
      {(folder / "empty.txt").string(), u8"名单中没有车牌"},
  };
  for (const auto& [path, error] : cases) {
    const OpenedList opened = OpenListFile(path);
    EXPECT_FALSE(opened.read);
    EXPECT_EQ(GbkToUtf8(opened.error), Utf8(error));
  }
}

TEST(ListFile, AnsweredAreThoseFoundInTheResults) {
  const test::Folder folder;
  test::WriteWhole(folder / "fleet.results.csv",
                   std::string(Utf8(u8"\xEF\xBB\xBFprovince,plate,count,outcome,answered_at\r\n"
                                    u8"京,A12345,3,found,2026-12-12T22:30:05+08:00\r\n"
                                    u8"京,A99999,,failed,2026-12-12T22:30:07+08:00\r\n")));
  EXPECT_EQ(AnsweredIn((folder / "fleet.results.csv").string()),
            std::vector<std::string>{std::string(Utf8ToGbk(Utf8(u8"京A12345")).View())});
  EXPECT_TRUE(AnsweredIn((folder / "none.csv").string()).empty());
}

}  // namespace
}  // namespace vq::batch
