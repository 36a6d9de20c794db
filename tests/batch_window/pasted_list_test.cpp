// A column pasted from a spreadsheet, made a list file.
#include "batch_window/pasted_list.h"

#include <gtest/gtest.h>

#include <vector>

#include "tests/support/utf8.h"

namespace vq::batch {
namespace {

using test::Utf8;

TEST(PastedList, TheFirstColumnBecomesAList) {
  struct Case {
    std::u8string_view pasted;
    std::u8string_view list;
  };
  const std::vector<Case> cases = {
      // A heading, then the first column of each row.
      {u8"车牌号\t车主\r\n京A12345\t张三\r\n沪B6789X\t李四\r\n", u8"京A12345\r\n沪B6789X\r\n"},
      // No heading: the first line is a plate and stays.
      {u8"京A12345\n沪B6789X", u8"京A12345\r\n沪B6789X\r\n"},
      // Blank lines before the first plate do not count as the heading.
      {u8"\r\n京A12345\r\n", u8"\r\n京A12345\r\n"},
      // A bad line after the first stays, for the reader to report by its line.
      {u8"京A12345\nXYZ\n", u8"京A12345\r\nXYZ\r\n"},
      {u8"", u8""},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ListFromPasted(Utf8(c.pasted)), Utf8(c.list)) << Utf8(c.pasted);
  }
}

}  // namespace
}  // namespace vq::batch
