// Lists where clerks keep them: a folder of Chinese name on drive C:, and one nested past the 260
// characters of MAX_PATH. The window opens each, runs it and writes its results beside it.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "tests/batch_window/counting_service.h"
#include "tests/batch_window/win32/batch_window_driver.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"
#include "tests/support/windows_win32.h"

namespace vq::test {
namespace {

using batch::Action;
using batch::Column;

TEST(ListPaths, AListInAChineseFolderOrUnderALongPathIsRunWithItsResultsBesideIt) {
  CountingService service;
  const Folder folder;
  const ClerksFolders folders(u8"车队", folder.Path());
  for (const std::filesystem::path& where : folders.Paths()) {
    SCOPED_TRACE(where.native().size());
    WriteWhole(where / u8"名单.txt", std::string(Utf8(u8"京A00001\n")));
    auto window = OpenWin32BatchWindow({"violation-query-batch", "--service", service.Host(),
                                        std::string(Utf8((where / u8"名单.txt").u8string()))});
    ASSERT_NE(window, nullptr);
    ASSERT_TRUE(window->RunUntil([&] { return !window->Session().Loading(); }));
    ASSERT_EQ(window->ShownRows(), 1);
    window->SetPacing(0, 30, 0);
    window->Press(Action::kStart);
    ASSERT_TRUE(window->RunUntil([&] { return !window->Session().Running(); }));
    EXPECT_EQ(window->Cell(0, Column::kState), Gbk(u8"已查"));
    const std::string results = ReadWhole(where / u8"名单.results.csv");
    EXPECT_NE(results.find(std::string(Utf8(u8"京,A00001,1,found,"))), std::string::npos)
        << results;
  }
}

}  // namespace
}  // namespace vq::test
