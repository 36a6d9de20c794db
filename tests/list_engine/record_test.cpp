// The record lines as the writer makes them (the resume reader's tests read them back).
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

Record Found(std::u8string_view count) {
  return {Gbk(u8"京"), "A12345", Gbk(count), true, "2026-12-12T22:30:05+08:00"};
}

struct CsvCase {
  const char* name;
  Record record;
  std::u8string_view line;
};

TEST(RecordLine, CsvQuotesOnlyWhatRfc4180Asks) {
  const CsvCase cases[] = {
      {"plain", Found(u8"3"), u8"京,A12345,3,found,2026-12-12T22:30:05+08:00\r\n"},
      {"comma and quote", Found(u8"1,\"2\""),
       u8"京,A12345,\"1,\"\"2\"\"\",found,2026-12-12T22:30:05+08:00\r\n"},
      {"line break", Found(u8"1\n2"), u8"京,A12345,\"1\n2\",found,2026-12-12T22:30:05+08:00\r\n"},
      {"failed", Record{Gbk(u8"川"), "B00001", "", false, "2026-01-02T03:04:05-05:30"},
       u8"川,B00001,,failed,2026-01-02T03:04:05-05:30\r\n"},
  };
  for (const CsvCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(RecordLine(c.record, RecordFormat::kCsv), Utf8(c.line));
  }
  EXPECT_EQ(HeaderLine(RecordFormat::kCsv), "province,plate,count,outcome,answered_at\r\n");
  EXPECT_EQ(HeaderLine(RecordFormat::kJsonLines), "");
}

TEST(RecordLine, JsonLinesAreOneObjectWithTheCountAsAString) {
  const std::string line = RecordLine(Found(u8"3\"x"), RecordFormat::kJsonLines);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  EXPECT_EQ(line.find('\n'), line.size() - 1);
  const auto object = nlohmann::json::parse(line);
  EXPECT_EQ(object.at("province").get<std::string>(), Utf8(u8"京"));
  EXPECT_EQ(object.at("plate"), "A12345");
  EXPECT_EQ(object.at("count"), "3\"x");
  EXPECT_EQ(object.at("outcome"), "found");
  EXPECT_EQ(object.at("answered_at"), "2026-12-12T22:30:05+08:00");
}

TEST(RecordLine, TheResumeReaderTakesEveryFoundRecordBack) {
  for (const RecordFormat format : {RecordFormat::kCsv, RecordFormat::kJsonLines}) {
    const Record failed{Gbk(u8"川"), "B00001", "", false, "2026-01-02T03:04:05+08:00"};
    const std::string bom = format == RecordFormat::kCsv ? std::string(kUtf8Bom) : "";
    const std::string file =
        bom + HeaderLine(format) + RecordLine(Found(u8"1,2"), format) + RecordLine(failed, format);
    const AnsweredRecords records = ReadAnsweredRecords(file, format);
    EXPECT_EQ(records.intact_bytes, file.size());
    EXPECT_EQ(records.answered.size(), 1u);
    EXPECT_TRUE(records.answered.contains(std::string(Gbk(u8"京A12345").View())));
  }
}

TEST(LocalIsoTime, WritesTheOffsetWithItsSign) {
  std::tm moment{};
  moment.tm_year = 126;
  moment.tm_mon = 11;
  moment.tm_mday = 12;
  moment.tm_hour = 22;
  moment.tm_min = 30;
  moment.tm_sec = 5;
  EXPECT_EQ(IsoTime(moment, 8L * 3600), "2026-12-12T22:30:05+08:00");
  EXPECT_EQ(IsoTime(moment, -(5L * 3600 + 30L * 60)), "2026-12-12T22:30:05-05:30");
  EXPECT_EQ(IsoTime(moment, 0), "2026-12-12T22:30:05+00:00");
  // The real clock's stamp has the same shape.
  EXPECT_EQ(LocalIsoTime(std::time(nullptr)).size(), 25u);
}

}  // namespace
}  // namespace vq::list
