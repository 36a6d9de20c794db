// Rosters as users save them, from the files kept with the tests (copied beside this program).
#include <gtest/gtest.h>

#include "tests/support/test_files.h"
#include "tests/workbook/read/roster_expectations.h"

namespace vq::test {
namespace {

TEST(WorkbookRosters, OpenpyxlRosterReadsAsShown) {
  ExpectRosterFile(BuildPath("rosters/roster_openpyxl.xlsx"));
}

TEST(WorkbookRosters, LibreOfficeRosterReadsAsShown) {
  ExpectRosterFile(BuildPath("rosters/roster_libreoffice.xlsx"));
}

}  // namespace
}  // namespace vq::test
