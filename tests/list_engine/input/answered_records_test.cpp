#include "list_engine/input/answered_records.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

#include <gtest/gtest.h>

#include "list_engine/input/plate_list.h"
#include "tests/support/utf8.h"

namespace vq::list {
namespace {

using test::Gbk;
using test::Utf8;

// The answered plates as GBK keys, from UTF-8 spellings.
std::unordered_set<std::string> Keys(std::initializer_list<std::u8string_view> plates) {
  std::unordered_set<std::string> keys;
  for (const std::u8string_view plate : plates) keys.insert(std::string(Gbk(plate).View()));
  return keys;
}

const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeader = "province,plate,count,outcome,answered_at\r\n";

std::string CsvLine(std::u8string_view line) {
  return std::string(Utf8(line)) + "\r\n";
}

std::string JsonLine(std::u8string_view line) {
  return std::string(Utf8(line)) + "\n";
}

struct Case {
  const char* name;
  std::string intact;  // the whole records
  std::string torn;    // what follows them and is cut
  std::unordered_set<std::string> answered;
  bool has_header;
};

void Check(const Case& c, RecordFormat format) {
  SCOPED_TRACE(c.name);
  const AnsweredRecords records = ReadAnsweredRecords(c.intact + c.torn, format);
  EXPECT_EQ(records.intact_bytes, c.intact.size());
  EXPECT_EQ(records.answered, c.answered);
  EXPECT_EQ(records.has_header, c.has_header);
}

TEST(AnsweredRecords, ReadsBackTheCsvRecords) {
  const std::string found = CsvLine(u8"京,A12345,3,found,2026-12-12T22:30:05+08:00");
  const std::string failed = CsvLine(u8"沪,B23456,,failed,2026-12-12T22:30:09+08:00");
  const Case cases[] = {
      {"BOM, header, found and failed", kBom + kHeader + found + failed, "", Keys({u8"京A12345"}),
       true},
      {"quoted fields",
       kBom + kHeader +
           CsvLine(u8"\"京\",\"A12345\",\"3\",\"found\",\"2026-12-12T22:30:05+08:00\""),
       "", Keys({u8"京A12345"}), true},
      {"LF ends and no BOM",
       "province,plate,count,outcome,answered_at\n" +
           std::string(Utf8(u8"京A,A1,0,found,t\n京,A12345,0,found,t\n")),
       "", Keys({u8"京A12345"}), true},
      {"failed, then found on a re-run",
       kHeader + failed + CsvLine(u8"沪,B23456,0,found,2026-12-13T08:00:00+08:00"), "",
       Keys({u8"沪B23456"}), true},
      {"a torn last record", kBom + kHeader + found,
       std::string(Utf8(u8"沪,B23456,1,found,2026-12-12T22:30:09+08:00")), Keys({u8"京A12345"}),
       true},
      {"a torn last record cut before its LF", kBom + kHeader + found,
       std::string(Utf8(u8"沪,B23456,1,found,2026-12-12T22:30:09+08:00\r")), Keys({u8"京A12345"}),
       true},
      {"a last line with its end that is not a whole record", kBom + kHeader + found,
       CsvLine(u8"沪,B23456,1,fou"), Keys({u8"京A12345"}), true},
      {"a last line with a quote left open", kBom + kHeader + found,
       CsvLine(u8"沪,\"B23456,1,found,t"), Keys({u8"京A12345"}), true},
      {"a torn header", "", kBom + "province,pla", {}, false},
      {"the header alone", kBom + kHeader, "", {}, true},
      {"records without a header", found, "", Keys({u8"京A12345"}), false},
      {"a line that is not ours in the middle",
       kBom + kHeader + CsvLine(u8"中,A1,3,found,t") + CsvLine(u8"京,A1,3,found") +
           CsvLine(u8"京,A1,3,found,t,extra") + CsvLine(u8"京,,3,found,t") +
           CsvLine(u8"京,A1,,found,t") + found,
       "", Keys({u8"京A12345"}), true},
      {"a plate GBK cannot hold", kBom + kHeader + CsvLine(u8"京,A\U0001F600,1,found,t") + found,
       "", Keys({u8"京A12345"}), true},
      {"an empty file", "", "", {}, false},
  };
  for (const Case& c : cases) Check(c, RecordFormat::kCsv);
}

TEST(AnsweredRecords, ReadsBackTheJsonLines) {
  const std::string found = JsonLine(
      u8R"({"province":"京","plate":"A12345","count":"3","outcome":"found","answered_at":"2026-12-12T22:30:05+08:00"})");
  const std::string failed = JsonLine(
      u8R"({"province":"沪","plate":"B23456","count":"","outcome":"failed","answered_at":"2026-12-12T22:30:09+08:00"})");
  const Case cases[] = {
      {"found and failed", found + failed, "", Keys({u8"京A12345"}), false},
      {"keys in another order, escapes, extra keys",
       JsonLine(
           u8R"({ "outcome" : "found", "count":"0", "plate":"B\u0032345\u5B66", "province":"\u6CAA", "answered_at":"t", "note":1 })"),
       "", Keys({u8"沪B2345学"}), false},
      {"CR LF ends", found.substr(0, found.size() - 1) + "\r\n", "", Keys({u8"京A12345"}), false},
      {"a torn last record", found, failed.substr(0, 40), Keys({u8"京A12345"}), false},
      {"a whole object without its line end", found, failed.substr(0, failed.size() - 1),
       Keys({u8"京A12345"}), false},
      {"lines that are not ours in the middle",
       JsonLine(
           u8R"({"province":"京","plate":"A1","count":3,"outcome":"found","answered_at":"t"})") +
           JsonLine(u8R"({"province":"京","plate":"A1","outcome":"found","answered_at":"t"})") +
           JsonLine(u8R"(["京","A1","3","found","t"])") + JsonLine(u8"not json") + JsonLine(u8"") +
           JsonLine(
               u8R"({"province":"京","plate":"A\u0000","count":"3","outcome":"found","answered_at":"t"})") +
           found,
       "", Keys({u8"京A12345"}), false},
      {"a last line with its end that is not a record", found, JsonLine(u8R"({"province":)"),
       Keys({u8"京A12345"}), false},
      {"an empty file", "", "", {}, false},
  };
  for (const Case& c : cases) Check(c, RecordFormat::kJsonLines);
}

TEST(AnsweredRecords, ReadsEachFormatOnlyAsItself) {
  const std::string csv = kBom + kHeader + CsvLine(u8"京,A12345,3,found,t");
  const AnsweredRecords as_json = ReadAnsweredRecords(csv, RecordFormat::kJsonLines);
  EXPECT_TRUE(as_json.answered.empty());
  EXPECT_EQ(as_json.intact_bytes, 0u);
  const std::string json = JsonLine(
      u8R"({"province":"京","plate":"A12345","count":"3","outcome":"found","answered_at":"t"})");
  const AnsweredRecords as_csv = ReadAnsweredRecords(json, RecordFormat::kCsv);
  EXPECT_TRUE(as_csv.answered.empty());
  EXPECT_EQ(as_csv.intact_bytes, 0u);
}

// The keys are what a re-run compares the plates of its list with.
TEST(AnsweredRecords, LeaveARerunTheListsPlatesNotFound) {
  const PlateList list = ReadPlateList(Utf8(u8"京a12345\n沪B23456\n粤B1234学\n"));
  const AnsweredRecords records =
      ReadAnsweredRecords(kBom + kHeader + CsvLine(u8"粤,B1234学,0,found,t") +
                              CsvLine(u8"沪,B23456,,failed,t") + CsvLine(u8"京,A12345,2,found,t"),
                          RecordFormat::kCsv);
  std::vector<std::string> left;
  for (const ListedPlate& plate : list.plates) {
    const Text whole = FullPlate(plate);
    if (!records.answered.contains(std::string(whole.View()))) left.push_back(GbkToUtf8(whole));
  }
  EXPECT_EQ(left, std::vector<std::string>{std::string(Utf8(u8"沪B23456"))});
}

}  // namespace
}  // namespace vq::list
