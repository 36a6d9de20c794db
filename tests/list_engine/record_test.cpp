// The record lines as the writer makes them, and read back by the reader.
#include <ctime>
#include <string>

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include "list_engine/input/answered_records.h"
#include "list_engine/local_time.h"
#include "list_engine/record.h"
#include "tests/support/utf8.h"

namespace vq::list {
namespace {

using test::Gbk;
using test::Utf8;

// kRound is a time on the hour distinct from kAt, and kBefore is a month earlier, so each time
// field can be told apart in the expected lines.
constexpr const char* kAt = "2026-12-12T22:30:05+08:00";
constexpr const char* kRound = "2026-12-12T22:00:00+08:00";
constexpr const char* kBefore = "2026-11-12T22:30:05+08:00";

// Fields follow Record's order: province as GBK text, plate, count, answered time, round, optional
// previous check, and an empty reason for a found plate.
Record Found(std::int64_t count, std::optional<Check> previous = std::nullopt) {
  return {Gbk(u8"京"), "A12345", count, kAt, kRound, std::move(previous), ""};
}

// A failed record has no count and carries its reason instead.
Record Failed(std::optional<Check> previous = std::nullopt) {
  return {Gbk(u8"川"), "B00001", std::nullopt, kAt, kRound, std::move(previous), "timed-out"};
}

TEST(RecordLine, CsvCellsAreGuardedAndQuotedAsRfc4180Asks) {
  struct Case {
    const char* name;
    Record record;
    std::u8string_view line;
  };
  // Ten cells and a CRLF per line; change is count minus the previous count (3−1=2, 0−1=−1, 1−1=0)
  // and stays empty when there is no count or no previous check.
  const Case cases[] = {
      {"a first check", Found(3),
       u8"京,A12345,3,found,2026-12-12T22:30:05+08:00,2026-12-12T22:00:00+08:00,,,,\r\n"},
      // A change is a plain number, as the count is: a spreadsheet sums it.
      {"more", Found(3, Check{1, kBefore}),
       u8"京,A12345,3,found,2026-12-12T22:30:05+08:00,2026-12-12T22:00:00+08:00,1,"
       u8"2026-11-12T22:30:05+08:00,2,\r\n"},
      {"fewer", Found(0, Check{1, kBefore}),
       u8"京,A12345,0,found,2026-12-12T22:30:05+08:00,2026-12-12T22:00:00+08:00,1,"
       u8"2026-11-12T22:30:05+08:00,-1,\r\n"},
      {"the same", Found(1, Check{1, kBefore}),
       u8"京,A12345,1,found,2026-12-12T22:30:05+08:00,2026-12-12T22:00:00+08:00,1,"
       u8"2026-11-12T22:30:05+08:00,0,\r\n"},
      {"failed after a found check", Failed(Check{4, kBefore}),
       u8"川,B00001,,failed,2026-12-12T22:30:05+08:00,2026-12-12T22:00:00+08:00,4,"
       u8"2026-11-12T22:30:05+08:00,,timed-out\r\n"},
      {"risky and quoted cells",
       Record{Gbk(u8"京"), "A1", 1, "=1+2", "@x,\"y\"", std::nullopt, "-1x"},
       u8"京,A1,1,found,'=1+2,\"'@x,\"\"y\"\"\",,,,'-1x\r\n"},
  };
  // A text cell starting with =, @ or - gets a leading apostrophe, and a cell holding a comma or
  // quote is wrapped in quotes with its quotes doubled, the apostrophe going inside; a negative
  // change such as -1 stays bare because it is a number.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordLine(c.record, RecordFormat::kCsv), Utf8(c.line));
  }
  EXPECT_EQ(HeaderLine(RecordFormat::kCsv),
            "province,plate,count,outcome,answered_at,round,previous_count,previous_at,change,"
            "reason\r\n");
  // JSON lines have no header, so HeaderLine gives an empty string.
  EXPECT_EQ(HeaderLine(RecordFormat::kJsonLines), "");
}

TEST(RecordLine, JsonLinesHoldNumbersAndNulls) {
  const auto up =
      nlohmann::json::parse(RecordLine(Found(3, Check{1, kBefore}), RecordFormat::kJsonLines));
  EXPECT_EQ(up.at("province").get<std::string>(), Utf8(u8"京"));
  EXPECT_EQ(up.at("count"), 3);
  EXPECT_EQ(up.at("outcome"), "found");
  EXPECT_EQ(up.at("round"), kRound);
  EXPECT_EQ(up.at("previous_count"), 1);
  EXPECT_EQ(up.at("previous_at"), kBefore);
  EXPECT_EQ(up.at("change"), 2);
  const std::string line = RecordLine(Failed(), RecordFormat::kJsonLines);
  // The line feed is the last byte and the only one: no CR and no break inside the record.
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  const auto failed = nlohmann::json::parse(line);
  EXPECT_TRUE(failed.at("count").is_null());
  EXPECT_TRUE(failed.at("previous_count").is_null());
  EXPECT_TRUE(failed.at("previous_at").is_null());
  EXPECT_TRUE(failed.at("change").is_null());
  EXPECT_EQ(failed.at("reason"), "timed-out");
  // A found record's reason is null here, where the CSV line leaves the cell empty.
  EXPECT_TRUE(up.at("reason").is_null());
}

// Whatever the writer writes, the reader reads back as the same record.
TEST(RecordLine, EveryRecordReadsBackAsWritten) {
  // The last record puts a quote, a comma, an apostrophe and a leading - or + into its fields and
  // has a previous check without a count, so reading must strip exactly the guards the writer
  // added.
  const Record records[] = {
      Found(3),
      Found(3, Check{1, kBefore}),
      Found(0, Check{7, kBefore}),
      Found(999999999, Check{999999999, kBefore}),
      Failed(),
      Failed(Check{4, kBefore}),
      Record{Gbk(u8"粤"), Gbk(u8"B1234学"), std::nullopt, "'quoted, \"and\" odd", "-r",
             Check{2, "+x"}, "-1"},
  };
  for (const RecordFormat format : {RecordFormat::kCsv, RecordFormat::kJsonLines}) {
    for (const Record& record : records) {
      std::string line = RecordLine(record, format);
      SCOPED_TRACE(line);
      // Strips the ending the writer adds, a LF in both formats and a CR before it in CSV, because
      // ReadRecordLine takes the line without it.
      line.pop_back();
      if (line.ends_with('\r')) line.pop_back();
      const std::optional<StoredRecord> read = ReadRecordLine(line, format);
      ASSERT_TRUE(read.has_value());
      // The reader gives UTF-8 where the record holds GBK, so the expected values are converted.
      EXPECT_EQ(read->province, GbkToUtf8(record.province));
      EXPECT_EQ(read->plate, GbkToUtf8(record.plate));
      EXPECT_EQ(read->found, record.count.has_value());
      EXPECT_EQ(read->count, record.count);
      EXPECT_EQ(read->answered_at, record.answered_at);
      EXPECT_EQ(read->round, record.round);
      EXPECT_EQ(read->previous, record.previous);
      EXPECT_EQ(read->change, ChangeOf(record));
      EXPECT_EQ(read->reason, record.reason);
    }
  }
}

TEST(LocalIsoTime, WritesTheOffsetWithItsSign) {
  std::tm moment{};
  // tm_year counts from 1900 and tm_mon from zero, so 126 and 11 mean December 2026.
  moment.tm_year = 126;
  moment.tm_mon = 11;
  moment.tm_mday = 12;
  moment.tm_hour = 22;
  moment.tm_min = 30;
  moment.tm_sec = 5;
  // The offset is in seconds: 28800 gives +08:00, −19800 gives −05:30 and 0 gives +00:00 with an
  // explicit plus.
  EXPECT_EQ(IsoTime(moment, 8L * 3600), "2026-12-12T22:30:05+08:00");
  EXPECT_EQ(IsoTime(moment, -(5L * 3600 + 30L * 60)), "2026-12-12T22:30:05-05:30");
  EXPECT_EQ(IsoTime(moment, 0), "2026-12-12T22:30:05+00:00");
  // The real clock's stamp has the same shape.
  EXPECT_EQ(LocalIsoTime(std::time(nullptr)).size(), 25u);
}

}  // namespace
}  // namespace vq::list
