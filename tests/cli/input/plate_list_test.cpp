/*
 * FullPlate with province index 1 and plate A12345 gives the GBK text 京A12345.
 */
#include "cli/input/plate_list.h"

#include <gtest/gtest.h>

#include "tests/support/utf8.h"

namespace vq::cli {
namespace {

using test::Gbk;

TEST(FullPlate, PutsTheProvinceBeforeThePlate) {
  ListedPlate plate;
  plate.province_index = 1;
  plate.plate = "A12345";
  EXPECT_EQ(FullPlate(plate), Gbk(u8"京A12345"));
}

}  // namespace
}  // namespace vq::cli
