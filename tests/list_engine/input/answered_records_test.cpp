/*
 * Feeds whole record files, CSV and JSON lines, to ReadAnsweredRecords and checks what it keeps:
 * the latest round, each plate's check this round and before, its failure in the latest round,
 * where the intact bytes end, and the first line that is not a record. It also checks that
 * AddAppendedRecords on a tail agrees with reading the whole file, and that the keys meet the
 * plates of a list. Checks turns each result into strings, so each case is one row of a table.
 */
#include "list_engine/input/answered_records.h"

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <gtest/gtest.h>

#include "list_engine/input/plate_list.h"
#include "tests/support/utf8.h"

namespace vq::list {
namespace {

using test::Utf8;

// The UTF-8 byte order mark that CSV files begin with.
const std::string kBom = "\xEF\xBB\xBF";
const std::string kHeader = std::string(kCsvHeader) + "\r\n";
// The five-column header; the cases named after 1.0.0 use it.
const std::string kOldHeader = std::string(kCsvHeaderOfFiveColumns) + "\r\n";
// Two round names a month apart, the latest round the cases expect.
constexpr std::string_view kR1 = "2026-11-01T08:00:00+08:00";
constexpr std::string_view kR2 = "2026-12-01T08:00:00+08:00";

// CSV records end in CR LF, JSON lines in LF alone.
std::string Line(std::u8string_view line, RecordFormat format) {
  return std::string(Utf8(line)) + (format == RecordFormat::kCsv ? "\r\n" : "\n");
}

// The plates' checks as a readable map: UTF-8 plate -> "this_round|before" as count@at, and
// "|failed:reason@at" when it failed in the latest round.
std::map<std::string, std::string> Checks(const AnsweredRecords& records) {
  // A missing check shows as "-", else as count@at, so Check{2, "t"} shows as "2@t".
  const auto shown = [](const std::optional<Check>& check) {
    return check ? std::to_string(check->count) + "@" + check->at : std::string("-");
  };
  std::map<std::string, std::string> checks;
  for (const auto& [key, history] : records.plates) {
    const PlateChecks plate = records.ChecksOf(key);
    // The key goes through GbkToUtf8 so the map compares with strings built by U.
    std::string& shown_checks = checks[GbkToUtf8(Text(key))];
    shown_checks = shown(plate.this_round) + "|" + shown(plate.before);
    if (plate.failed) shown_checks += "|failed:" + plate.failed->reason + "@" + plate.failed->at;
  }
  return checks;
}

// The records are read from intact followed by torn; only the intact part may count.
struct Case {
  const char* name;
  std::string intact;  // the lines kept
  std::string torn;    // what follows them and is cut
  std::string latest_round;
  std::map<std::string, std::string> checks;
};

// A torn tail is cut silently: no problem line, and intact_bytes stops exactly where the intact
// text ends.
void Check(const Case& c, RecordFormat format) {
  SCOPED_TRACE(c.name);
  const AnsweredRecords records = ReadAnsweredRecords(c.intact + c.torn, format);
  EXPECT_EQ(records.problem_line, 0u) << records.problem;
  EXPECT_EQ(records.intact_bytes, c.intact.size());
  EXPECT_EQ(records.latest_round, c.latest_round);
  EXPECT_EQ(Checks(records), c.checks);
}

std::string U(std::u8string_view text) {
  return std::string(Utf8(text));
}

TEST(AnsweredRecords, ReadsTheRoundsOfACsv) {
  constexpr auto csv = RecordFormat::kCsv;
  const std::string r1_found =
      Line(u8"京,A12345,0,found,2026-11-01T08:01:00+08:00,2026-11-01T08:00:00+08:00,,,", csv);
  const std::string r1_other =
      Line(u8"沪,B23456,4,found,2026-11-01T08:02:00+08:00,2026-11-01T08:00:00+08:00,,,", csv);
  // The change cell "'+2" carries a leading apostrophe, which must still read as a change of 2.
  const std::string r2_up = Line(
      u8"京,A12345,2,found,2026-12-01T08:01:00+08:00,2026-12-01T08:00:00+08:00,0,"
      u8"2026-11-01T08:01:00+08:00,'+2",
      csv);
  const std::string r2_failed = Line(
      u8"沪,B23456,,failed,2026-12-01T08:02:00+08:00,2026-12-01T08:00:00+08:00,4,"
      u8"2026-11-01T08:02:00+08:00,",
      csv);
  // As r2_failed, with a tenth cell giving the reason of the failure.
  const std::string r2_failed_why = Line(
      u8"沪,B23456,,failed,2026-12-01T08:02:00+08:00,2026-12-01T08:00:00+08:00,4,"
      u8"2026-11-01T08:02:00+08:00,,timed-out",
      csv);
  const std::string r2_other_found =
      Line(u8"沪,B23456,5,found,2026-12-01T08:03:00+08:00,2026-12-01T08:00:00+08:00,,,,", csv);
  // The torn tail of the second case is the first 30 bytes of a record with no line end.
  const Case cases[] = {
      {"one round",
       kBom + kHeader + r1_found + r1_other,
       "",
       std::string(kR1),
       {{U(u8"京A12345"), "0@2026-11-01T08:01:00+08:00|-"},
        {U(u8"沪B23456"), "4@2026-11-01T08:02:00+08:00|-"}}},
      {"two rounds, a torn line cut",
       kBom + kHeader + r1_found + r1_other + r2_up + r2_failed,
       r1_found.substr(0, 30),
       std::string(kR2),
       {{U(u8"京A12345"), "2@2026-12-01T08:01:00+08:00|0@2026-11-01T08:01:00+08:00"},
        {U(u8"沪B23456"), "-|4@2026-11-01T08:02:00+08:00|failed:@2026-12-01T08:02:00+08:00"}}},
      {"a failure keeps its reason, until the plate is found in the round",
       kBom + kHeader + r1_found + r1_other + r2_failed_why + r2_up,
       "",
       std::string(kR2),
       {{U(u8"京A12345"), "2@2026-12-01T08:01:00+08:00|0@2026-11-01T08:01:00+08:00"},
        {U(u8"沪B23456"),
         "-|4@2026-11-01T08:02:00+08:00|failed:timed-out@2026-12-01T08:02:00+08:00"}}},
      {"found after failing in the same round",
       kBom + kHeader + r1_found + r2_failed_why + r2_other_found,
       "",
       std::string(kR2),
       {{U(u8"京A12345"), "-|0@2026-11-01T08:01:00+08:00"},
        {U(u8"沪B23456"), "5@2026-12-01T08:03:00+08:00|-"}}},
      // The order of the file is the order of the rounds, whatever their names: a round named
      // earlier than the one before it (a clock set back) is still the latest.
      {"rounds in the file's order",
       kBom + kHeader + r2_up + r1_other,
       "",
       std::string(kR1),
       {{U(u8"京A12345"), "-|2@2026-12-01T08:01:00+08:00"},
        {U(u8"沪B23456"), "4@2026-11-01T08:02:00+08:00|-"}}},
      {"blank lines and empty rows skipped",
       kBom + kHeader + "\r\n" + r1_found + ",,,,,,,,\r\n  \r\n,,,,\r\n",
       "",
       std::string(kR1),
       {{U(u8"京A12345"), "0@2026-11-01T08:01:00+08:00|-"}}},
      {"the header alone, no BOM", kHeader, "", "", {}},
      {"a torn header", "", kBom + "province,pla", "", {}},
      {"a torn header of 1.0.0", "", "province,plate,count,outcome,answered_at", "", {}},
      {"an empty file", "", "", "", {}},
      {"a file of 1.0.0: one round from its earliest record",
       kBom + kOldHeader + Line(u8"京,A12345,3,found,2026-10-02T09:00:00+08:00", csv) +
           Line(u8"沪,B23456,1,found,2026-10-01T09:00:00+08:00", csv) +
           Line(u8"粤,C34567,=1+2,found,2026-10-03T09:00:00+08:00", csv) +
           Line(u8"川,D45678,,failed,2026-10-03T09:00:00+08:00", csv),
       "",
       "2026-10-01T09:00:00+08:00",
       {{U(u8"京A12345"), "3@2026-10-02T09:00:00+08:00|-"},
        {U(u8"沪B23456"), "1@2026-10-01T09:00:00+08:00|-"},
        {U(u8"粤C34567"), "-|-|failed:@2026-10-03T09:00:00+08:00"},
        {U(u8"川D45678"), "-|-|failed:@2026-10-03T09:00:00+08:00"}}},
      {"a file of 1.0.0 with a new round after it",
       kBom + kOldHeader + Line(u8"京,A12345,3,found,2026-10-02T09:00:00+08:00", csv) + r2_up,
       "",
       std::string(kR2),
       {{U(u8"京A12345"), "2@2026-12-01T08:01:00+08:00|3@2026-10-02T09:00:00+08:00"}}},
  };
  for (const Case& c : cases) Check(c, csv);
  // Both the five-column header and the nine-column one count as old; only the current header does
  // not.
  const AnsweredRecords old = ReadAnsweredRecords(kBom + kOldHeader, csv);
  EXPECT_TRUE(old.has_header);
  EXPECT_TRUE(old.old_header);
  // A nine-cell record under the nine-column header is read without a problem.
  const AnsweredRecords nine =
      ReadAnsweredRecords(kBom + std::string(kCsvHeaderOfNineColumns) + "\r\n" + r2_failed, csv);
  EXPECT_TRUE(nine.old_header);
  EXPECT_EQ(nine.problem_line, 0u);
  const AnsweredRecords current = ReadAnsweredRecords(kBom + kHeader, csv);
  EXPECT_TRUE(current.has_header);
  EXPECT_FALSE(current.old_header);
}

TEST(AnsweredRecords, ChangesWrittenWithTheGuardOfEarlierVersionsAreRead) {
  const std::string guarded = Line(
      u8"京,A12345,2,found,2026-12-01T08:01:00+08:00,2026-12-01T08:00:00+08:00,0,"
      u8"2026-11-01T08:01:00+08:00,'+2",
      RecordFormat::kCsv);
  // The line is given without its CR LF.
  const std::optional<StoredRecord> read =
      ReadRecordLine(guarded.substr(0, guarded.size() - 2), RecordFormat::kCsv);
  ASSERT_TRUE(read.has_value());
  EXPECT_EQ(read->change, 2);
}

TEST(AnsweredRecords, RecordsAppendedLaterAreTakenInAsIfReadWhole) {
  constexpr auto csv = RecordFormat::kCsv;
  const std::string start =
      kBom + kHeader +
      Line(u8"京,A12345,0,found,2026-11-01T08:01:00+08:00,2026-11-01T08:00:00+08:00,,,,", csv);
  const std::string appended =
      Line(
          u8"京,A12345,2,found,2026-12-01T08:01:00+08:00,2026-12-01T08:00:00+08:00,0,"
          u8"2026-11-01T08:01:00+08:00,2,",
          csv) +
      Line(u8"沪,B23456,,failed,2026-12-01T08:02:00+08:00,2026-12-01T08:00:00+08:00,,,,refused",
           csv);
  const std::string torn = "沪,B2";
  AnsweredRecords records = ReadAnsweredRecords(start, csv);
  // The torn "沪,B2" stays outside intact_bytes here just as in the whole read.
  ASSERT_TRUE(AddAppendedRecords(records, appended + torn, csv));
  const AnsweredRecords whole = ReadAnsweredRecords(start + appended + torn, csv);
  EXPECT_EQ(records.intact_bytes, whole.intact_bytes);
  EXPECT_EQ(records.latest_round, whole.latest_round);
  EXPECT_EQ(records.rounds, whole.rounds);
  EXPECT_EQ(Checks(records), Checks(whole));
  EXPECT_EQ(Checks(records).at(U(u8"沪B23456")), "-|-|failed:refused@2026-12-01T08:02:00+08:00");

  // What does not follow on (a header, a line of another kind, a record without a round) is
  // refused and changes nothing: the file is to be read whole.
  for (const std::string& stray : {kHeader, std::string("x\r\n"),
                                   Line(u8"京,A12345,3,found,2026-10-02T09:00:00+08:00", csv)}) {
    SCOPED_TRACE(stray);
    AnsweredRecords kept = ReadAnsweredRecords(start, csv);
    // The stray comes after good lines, yet intact_bytes stays at start.size(): none of the
    // appended lines is taken, not even those before the stray.
    EXPECT_FALSE(AddAppendedRecords(kept, appended + stray, csv));
    EXPECT_EQ(kept.intact_bytes, start.size());
    EXPECT_EQ(Checks(kept), Checks(ReadAnsweredRecords(start, csv)));
  }
}

TEST(AnsweredRecords, ReadsTheRoundsOfJsonLines) {
  constexpr auto json = RecordFormat::kJsonLines;
  // Records of 1.0.0 carry the count as a string and have no round; newer records carry a number
  // or null.
  const std::string old_found = Line(
      u8R"({"province":"京","plate":"A12345","count":"3","outcome":"found","answered_at":"2026-10-02T09:00:00+08:00"})",
      json);
  const std::string old_failed = Line(
      u8R"({"province":"沪","plate":"B23456","count":"","outcome":"failed","answered_at":"2026-10-01T09:00:00+08:00"})",
      json);
  const std::string down = Line(
      u8R"({"province":"京","plate":"A12345","count":1,"outcome":"found","answered_at":"2026-12-01T08:01:00+08:00","round":"2026-12-01T08:00:00+08:00","previous_count":3,"previous_at":"2026-10-02T09:00:00+08:00","change":-2})",
      json);
  const std::string failed = Line(
      u8R"({"province":"沪","plate":"B23456","count":null,"outcome":"failed","answered_at":"2026-12-01T08:02:00+08:00","round":"2026-12-01T08:00:00+08:00","previous_count":null,"previous_at":null,"change":null})",
      json);
  // In the first case the round of the old file is the earliest found record, 10-02, though the
  // failed record at 10-01 is earlier.
  const Case cases[] = {
      {"a file of 1.0.0",
       old_found + old_failed,
       "",
       "2026-10-02T09:00:00+08:00",
       {{U(u8"京A12345"), "3@2026-10-02T09:00:00+08:00|-"},
        {U(u8"沪B23456"), "-|-|failed:@2026-10-01T09:00:00+08:00"}}},
      {"then a round, a blank line and a torn line",
       old_found + old_failed + "\n" + down + failed,
       "{\"province\":\"",
       std::string(kR2),
       {{U(u8"京A12345"), "1@2026-12-01T08:01:00+08:00|3@2026-10-02T09:00:00+08:00"},
        {U(u8"沪B23456"), "-|-|failed:@2026-12-01T08:02:00+08:00"}}},
      {"CR LF ends",
       old_found.substr(0, old_found.size() - 1) + "\r\n",
       "",
       "2026-10-02T09:00:00+08:00",
       {{U(u8"京A12345"), "3@2026-10-02T09:00:00+08:00|-"}}},
      {"a torn first line of ours", "", "{\"province\":\"\xE4\xBA", "", {}},
  };
  // In the second case 沪B23456 has no check before, since its only earlier record failed.
  for (const Case& c : cases) Check(c, json);
}

// A file that is not all our records is named by its first line that is not one, and kept.
TEST(AnsweredRecords, NamesTheFirstLineThatIsNotARecord) {
  // line is counted from 1, blank lines included.
  struct Problem {
    const char* name;
    RecordFormat format;
    std::string file;
    std::uint64_t line;
  };
  constexpr auto csv = RecordFormat::kCsv;
  constexpr auto json = RecordFormat::kJsonLines;
  const std::string found = Line(u8"京,A12345,3,found,t,r,,,", csv);
  // A last line without its end is named here, while the prefixes of a header or record in the
  // cases above were cut as torn; and a torn line followed by more lines is named, as in the third
  // CSV case.
  const Problem problems[] = {
      {"one plate without a line end", csv, U(u8"京A12345"), 1},
      {"one plate without a line end, as JSON", json, U(u8"京A12345"), 1},
      {"a minified JSON", json, R"({"a":1})", 1},
      {"a minified JSON after blank lines", json, "\n\n{\"a\":1}", 3},
      {"a note", csv, "a note\nmore\n", 1},
      {"records without a header", csv, found, 1},
      {"a line in the middle", csv, kHeader + found + Line(u8"京,A1,3,fou", csv) + found, 3},
      {"an unknown province", csv, kHeader + Line(u8"中,A1,3,found,t,r,,,", csv), 2},
      {"a quote left open", csv, kHeader + Line(u8"京,\"A1,3,found,t,r,,,", csv), 2},
      {"six cells", csv, kHeader + Line(u8"京,A1,3,found,t,r", csv), 2},
      {"a found count that is no number", csv, kHeader + Line(u8"京,A1,x,found,t,r,,,", csv), 2},
      {"a change without a round", csv, kHeader + Line(u8"京,A1,3,found,t,,,,+1", csv), 2},
      {"a previous count without its time", csv, kHeader + Line(u8"京,A1,3,found,t,r,2,,", csv), 2},
      {"a plate GBK cannot hold", csv, kHeader + Line(u8"京,A\U0001F600,1,found,t,r,,,", csv), 2},
      {"not JSON", json, "\n\nnot json\n", 3},
      {"an array", json, Line(u8R"(["京","A1","3","found","t"])", json), 1},
      {"a key missing", json,
       Line(u8R"({"province":"京","plate":"A1","outcome":"found","answered_at":"t"})", json), 1},
      {"a count as an object", json,
       Line(u8R"({"province":"京","plate":"A1","count":{},"outcome":"found","answered_at":"t"})",
            json),
       1},
      {"a zero byte in the plate", json,
       Line(
           u8R"({"province":"京","plate":"A\u0000","count":"3","outcome":"found","answered_at":"t"})",
           json),
       1},
  };
  // The count "=1+2" was read as a failure in a file of 1.0.0, while here, under the current
  // header, a found count that is no number makes the line a problem.
  for (const Problem& p : problems) {
    SCOPED_TRACE(p.name);
    const AnsweredRecords records = ReadAnsweredRecords(p.file, p.format);
    EXPECT_EQ(records.problem_line, p.line);
    EXPECT_FALSE(records.problem.empty());
  }
}

TEST(AnsweredRecords, ReadsEachFormatOnlyAsItself) {
  const std::string csv = kBom + kHeader + Line(u8"京,A12345,3,found,t,r,,,", RecordFormat::kCsv);
  // A CSV file read as JSON lines, and a JSON line read as CSV, each fail on a line.
  EXPECT_NE(ReadAnsweredRecords(csv, RecordFormat::kJsonLines).problem_line, 0u);
  const std::string json =
      Line(u8R"({"province":"京","plate":"A12345","count":3,"outcome":"found","answered_at":"t"})",
           RecordFormat::kJsonLines);
  EXPECT_NE(ReadAnsweredRecords(json, RecordFormat::kCsv).problem_line, 0u);
}

// The keys are what a run compares the plates of its list with.
TEST(AnsweredRecords, KeysAreTheListsWholePlates) {
  // The list writes 京a12345 and the record 京A12345, and still the list's plate finds that record.
  const PlateList list = ReadPlateList(Utf8(u8"京a12345\n沪B23456\n粤B1234学\n"));
  const AnsweredRecords records =
      ReadAnsweredRecords(kBom + kHeader + Line(u8"粤,B1234学,0,found,t,r,,,", RecordFormat::kCsv) +
                              Line(u8"沪,B23456,,failed,t,r,,,", RecordFormat::kCsv) +
                              Line(u8"京,A12345,2,found,t,r,,,", RecordFormat::kCsv),
                          RecordFormat::kCsv);
  std::vector<std::string> left;
  for (const ListedPlate& plate : list.plates) {
    // A failed record gives no check this round, so 沪B23456 is the only plate left to ask.
    if (!records.ChecksOf(std::string(FullPlate(plate).View())).this_round) {
      left.push_back(GbkToUtf8(FullPlate(plate)));
    }
  }
  EXPECT_EQ(left, std::vector<std::string>{U(u8"沪B23456")});
}

}  // namespace
}  // namespace vq::list
