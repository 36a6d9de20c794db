// --export-xlsx: a roster and its records file made into a workbook, asking nothing; and what it
// refuses, leaving nothing behind. The workbook is read back with our own reader here; the
// spreadsheet programs read it in roster_workbook_readback.py.
#include <filesystem>
#include <string>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "tests/cli/cli_child.h"
#include "tests/support/answer_pages.h"
#include "tests/support/loopback_server.h"
#include "tests/support/test_files.h"
#include "text/gbk_utf8.h"
#include "workbook/read/workbook_reader.h"

namespace vq::test {
namespace {

// A roster as Excel on a Chinese Windows saves "CSV": GBK, a title row, the plate second.
std::string GbkRoster() {
  return std::string(Utf8ToGbk(U8(u8"车队登记表,,\r\n部门,车牌号,司机\r\n销售部,京A12341,张三\r\n"
                                  u8"行政部,沪B 12342,李四\r\n"))
                         .View());
}

TEST(CliExport, TheWorkbookComesFromTheFilesAlone) {
  LoopbackServer server(ByPlate);
  Folder folder;
  WriteWhole(folder / "fleet.csv", GbkRoster());
  const Ran asked = RunCli(folder, {"--service", Service(server), "--batch", "fleet.csv", "--out",
                                    "fleet.results.csv", "--pause", "0"});
  ASSERT_EQ(asked.exit_code, 0) << asked.err;
  const std::size_t requests = server.RequestCount();

  const Ran exported =
      RunCli(folder, {"--service", Service(server), "--batch", "fleet.csv", "--out",
                      "fleet.results.csv", "--export-xlsx", "fleet.xlsx"});
  ASSERT_EQ(exported.exit_code, 0) << exported.err;
  EXPECT_EQ(server.RequestCount(), requests);
#ifndef _WIN32
  EXPECT_NE(exported.err.find(U8(u8"fleet.xlsx: 2 plates in 最新, 2 records in 全部记录")),
            std::string::npos)
      << exported.err;
#endif
  const auto read = workbook::ReadWorkbook(ReadWhole(folder / "fleet.xlsx"));
  ASSERT_TRUE(std::holds_alternative<std::vector<workbook::Sheet>>(read));
  const auto& sheets = std::get<std::vector<workbook::Sheet>>(read);
  ASSERT_EQ(sheets.size(), 2u);
  EXPECT_EQ(sheets[0].name, U8(u8"最新"));
  EXPECT_EQ(sheets[1].name, U8(u8"全部记录"));
  ASSERT_EQ(sheets[0].rows.size(), 3u);
  const std::vector<std::string> header = {
      U8(u8"车牌"), U8(u8"部门"),     U8(u8"司机"),       U8(u8"违章数"),
      U8(u8"变化"), U8(u8"查询时间"), U8(u8"上次违章数"), U8(u8"上次查询时间")};
  EXPECT_EQ(sheets[0].rows[0].cells, header);
  const std::vector<std::string> second = sheets[0].rows[2].cells;
  ASSERT_GE(second.size(), 4u);
  EXPECT_EQ(second[0], U8(u8"沪B12342"));
  EXPECT_EQ(second[2], U8(u8"李四"));
  EXPECT_EQ(second[3], "2");  // the stand-in's count is the plate's last digit
  EXPECT_EQ(sheets[1].rows.size(), 3u);

  // Exported again from the same files: the same bytes.
  const std::string first = ReadWhole(folder / "fleet.xlsx");
  ASSERT_EQ(RunCli(folder, {"--batch", "fleet.csv", "--out", "fleet.results.csv", "--export-xlsx",
                            "again.xlsx"})
                .exit_code,
            0);
  EXPECT_EQ(ReadWhole(folder / "again.xlsx"), first);
}

TEST(CliExport, WhatCannotBeUsedIsSaidAndNoWorkbookIsLeft) {
  Folder folder;
  WriteWhole(folder / "fleet.csv", GbkRoster());
  WriteWhole(folder / "notes.csv", "these are not records\r\n");
  // An old binary workbook: the compound file's signature and nothing of use after it.
  WriteWhole(folder / "old.xls",
             std::string("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8) + std::string(504, '\0'));
  std::filesystem::create_directory(folder / "folder.xlsx");
  const struct {
    const char* name;
    std::vector<std::string> arguments;
    int exit_code;
    std::string said;
    std::string book;
  } cases[] = {
      {"no records file",
       {"--batch", "fleet.csv", "--export-xlsx", "a.xlsx"},
       2,
       "--export-xlsx needs a list file and its --out records file",
       "a.xlsx"},
      {"not our records",
       {"--batch", "fleet.csv", "--out", "notes.csv", "--export-xlsx", "b.xlsx"},
       3,
       "notes.csv: no workbook written: line 1",
       "b.xlsx"},
      {"an old binary list",
       {"--batch", "old.xls", "--out", "old.results.csv", "--export-xlsx", "c.xlsx"},
       3,
       "save it as .xlsx or .csv",
       "c.xlsx"},
      {"a folder where the workbook goes",
       {"--batch", "fleet.csv", "--out", "fleet.results.csv", "--export-xlsx", "folder.xlsx"},
       3,
       "folder.xlsx: cannot be written",
       ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const Ran ran = RunCli(folder, c.arguments);
    EXPECT_EQ(ran.exit_code, c.exit_code);
#ifndef _WIN32
    EXPECT_NE(ran.err.find(c.said), std::string::npos) << ran.err;
#endif
    if (!c.book.empty()) {
      EXPECT_FALSE(std::filesystem::exists(folder / c.book));
    }
  }
  EXPECT_TRUE(std::filesystem::is_directory(folder / "folder.xlsx"));
  // Nothing half-written is left beside the workbook that could not be.
  for (const auto& entry : std::filesystem::directory_iterator(folder.Path())) {
    EXPECT_FALSE(entry.path().string().ends_with(".writing")) << entry.path();
  }
}

}  // namespace
}  // namespace vq::test
