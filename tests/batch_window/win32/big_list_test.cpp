// A list of ten thousand plates in the virtual list view: all of them there at once, the last
// one's cells read back as assistive technology reads them, sorted the other way round.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "tests/batch_window/win32/batch_window_driver.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"

namespace vq::test {
namespace {

using batch::Column;

TEST(BigList, TenThousandRowsAreShownAtOnce) {
  constexpr int kRows = 10000;
  Folder folder;
  std::string list;
  for (int i = 0; i < kRows; ++i) {
    char plate[8];
    std::snprintf(plate, sizeof plate, "A%05d", i);
    list += std::string(Utf8(u8"京")) + plate + "\n";
  }
  WriteWhole(folder / "fleet.txt", list);
  auto window = OpenWin32BatchWindow({"violation-query-batch", (folder / "fleet.txt").string()});
  ASSERT_NE(window, nullptr);
  ASSERT_TRUE(window->RunUntil([&] { return !window->Session().Loading(); }));

  EXPECT_EQ(window->ShownRows(), kRows);
  EXPECT_EQ(window->Cell(kRows - 1, Column::kPlate), Gbk(u8"京A09999"));
  EXPECT_EQ(window->Cell(kRows - 1, Column::kState), Gbk(u8"等待"));
  EXPECT_EQ(window->Cell(kRows - 1, Column::kCount), Text());
  EXPECT_EQ(window->Title(), Gbk(u8"违章批量查询 (0/10000)"));

  window->ClickHeading(Column::kPlate);
  window->ClickHeading(Column::kPlate);
  EXPECT_EQ(window->Cell(0, Column::kPlate), Gbk(u8"京A09999"));
  EXPECT_EQ(window->Cell(kRows - 1, Column::kPlate), Gbk(u8"京A00000"));
  // Past the last row there is nothing to read.
  EXPECT_EQ(window->Cell(kRows, Column::kPlate), Text());
}

}  // namespace
}  // namespace vq::test
