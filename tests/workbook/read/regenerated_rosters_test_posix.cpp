// The rosters made afresh by today's openpyxl and LibreOffice, read as the kept ones are.
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <cstdlib>
#include <string>

#include "tests/support/test_files.h"
#include "tests/workbook/read/roster_expectations.h"

namespace vq::test {
namespace {

// The script's exit status when openpyxl or soffice is missing.
constexpr int kMissingTool = 77;

TEST(WorkbookRosters, FreshlyMadeRostersReadAsShown) {
  const Folder folder;
  const std::string command = std::string("'") + VQ_ROSTER_PYTHON + "' '" + VQ_ROSTER_SCRIPT +
                              "' '" + folder.Path().string() + "'";
  const int status = std::system(command.c_str());
  ASSERT_TRUE(WIFEXITED(status)) << command;
  if (WEXITSTATUS(status) == kMissingTool) GTEST_SKIP() << "openpyxl or soffice is not installed";
  ASSERT_EQ(WEXITSTATUS(status), 0) << command;
  ExpectRosterFile(folder / "roster_openpyxl.xlsx");
  ExpectRosterFile(folder / "roster_libreoffice.xlsx");
}

}  // namespace
}  // namespace vq::test
