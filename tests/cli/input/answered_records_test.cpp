/*
 * Reading an empty CSV gives no answered plates, no intact bytes and no header.
 */
#include "cli/input/answered_records.h"

#include <gtest/gtest.h>

namespace vq::cli {
namespace {

TEST(AnsweredRecords, AnEmptyFileHoldsNothing) {
  const AnsweredRecords records = ReadAnsweredRecords("", RecordFormat::kCsv);
  EXPECT_TRUE(records.answered.empty());
  EXPECT_EQ(records.intact_bytes, 0u);
  EXPECT_FALSE(records.has_header);
}

}  // namespace
}  // namespace vq::cli
