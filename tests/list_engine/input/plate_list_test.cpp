/*
 * Checks how plate lists and single plate arguments are read from raw bytes, with expectations
 * built from UTF-8 text through the Utf8 and Gbk helpers. Most tests run a table of cases through
 * ReadPlateList or ReadPlateArgument and compare the plates, problems and counters that come back.
 * ExpectPlates is the shared comparison for plates: province row, GBK plate text and source line.
 * Around puts one bad line between two good ones, so each problem case also shows that the lines
 * around it keep their own numbers.
 */
#include "list_engine/input/plate_list.h"

#include <string>
#include <string_view>
#include <utility>
#include <variant>
#include <vector>

#include <gtest/gtest.h>

#include "tests/support/utf8.h"

namespace vq::list {
namespace {

using test::Gbk;
using test::Utf8;
using Kind = ListProblem::Kind;

// Province rows as ReadPlateList reports them in province_index; only these five appear in the
// cases.
constexpr std::int32_t kBeijing = 1;     // 京
constexpr std::int32_t kShanghai = 4;    // 沪
constexpr std::int32_t kGuangdong = 11;  // 粤
constexpr std::int32_t kShandong = 13;   // 鲁
constexpr std::int32_t kHenan = 14;      // 豫

// A plate as the tests expect it: its province row, the rest as UTF-8, its line.
struct Expected {
  std::int32_t province;
  // The plate after the province, as UTF-8; ExpectPlates converts it with Gbk because stored
  // plates are compared as GBK bytes.
  std::u8string_view rest;
  // 1-based line in the input, counting skipped blank, comment and header lines; ReadPlateArgument
  // gives 0.
  std::int64_t line;
};

void ExpectPlates(const PlateList& list, const std::vector<Expected>& expected) {
  // ASSERT rather than EXPECT, so a size mismatch returns before plates[i] could index past the
  // end.
  ASSERT_EQ(list.plates.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(list.plates[i].province_index, expected[i].province);
    EXPECT_EQ(list.plates[i].plate, Gbk(expected[i].rest));
    EXPECT_EQ(list.plates[i].line, expected[i].line);
  }
}

// Raw GBK bytes of the text, for building input the way a GBK-saved file would hold it.
std::string GbkBytes(std::u8string_view utf8) {
  return std::string(Gbk(utf8).View());
}

TEST(PlateList, TellsTheEncodingByContent) {
  const std::string bom = "\xEF\xBB\xBF";
  const struct {
    const char* name;
    std::string bytes;
    std::vector<Expected> plates;
  } cases[] = {
      {"UTF-8",
       std::string(Utf8(u8"京A12345\n沪B2345C\n")),
       {{kBeijing, u8"A12345", 1}, {kShanghai, u8"B2345C", 2}}},
      {"UTF-8 with BOM, CR LF",
       bom + std::string(Utf8(u8"京A12345\r\n沪B2345C\r\n")),
       {{kBeijing, u8"A12345", 1}, {kShanghai, u8"B2345C", 2}}},
      {"GBK",
       GbkBytes(u8"京A12345\n沪B2345C"),
       {{kBeijing, u8"A12345", 1}, {kShanghai, u8"B2345C", 2}}},
      {"GBK, CR LF",
       GbkBytes(u8"京A12345\r\n沪B2345C\r\n"),
       {{kBeijing, u8"A12345", 1}, {kShanghai, u8"B2345C", 2}}},
      // C2 B3 and D4 A5 are valid UTF-8 as they stand; read so, no line starts with a province.
      {"GBK that is valid UTF-8",
       GbkBytes(u8"鲁A12345\n豫B23456\n"),
       {{kShandong, u8"A12345", 1}, {kHenan, u8"B23456", 2}}},
      {"UTF-8 of the same provinces",
       std::string(Utf8(u8"鲁A12345\n豫B23456\n")),
       {{kShandong, u8"A12345", 1}, {kHenan, u8"B23456", 2}}},
      {"GBK with a Chinese last character",
       GbkBytes(u8"粤B1234学\n"),
       {{kGuangdong, u8"B1234学", 1}}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // No encoding is passed in; each case must come out the same whether its bytes are UTF-8,
    // UTF-8 with a BOM, or GBK.
    const PlateList list = ReadPlateList(c.bytes);
    EXPECT_TRUE(list.problems.empty());
    ExpectPlates(list, c.plates);
  }
}

TEST(PlateList, TakesTheFirstColumnOfACsv) {
  const struct {
    const char* name;
    std::u8string_view list;
    std::vector<Expected> plates;
    std::int64_t header_line;
  } cases[] = {
      {"more columns",
       u8"京A12345,张三,2020-01-01\n沪B23456,李四,\n",
       {{kBeijing, u8"A12345", 1}, {kShanghai, u8"B23456", 2}},
       0},
      {"quoted",
       u8"\"京A12345\",\"x, y\"\n\"沪B23456\"\n",
       {{kBeijing, u8"A12345", 1}, {kShanghai, u8"B23456", 2}},
       0},
      {"spaces around the field and inside quotes",
       u8"  京A12345 , x\n\" 沪B23456 \",y\n",
       {{kBeijing, u8"A12345", 1}, {kShanghai, u8"B23456", 2}},
       0},
      {"doubled quotes inside quotes",
       u8"\"京A12345\",\"a \"\"b\"\", c\"\n",
       {{kBeijing, u8"A12345", 1}},
       0},
      {"an English header", u8"plate,owner\n京A12345,x\n", {{kBeijing, u8"A12345", 2}}, 1},
      {"a Chinese header after a comment",
       u8"# fleet\n车牌号,车主\n京A12345,x\n",
       {{kBeijing, u8"A12345", 3}},
       2},
      {"rows of empty fields, as spreadsheets save them",
       u8"京A12345,x\n,,\n\"\",\n",
       {{kBeijing, u8"A12345", 1}},
       0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlateList list = ReadPlateList(Utf8(c.list));
    EXPECT_TRUE(list.problems.empty());
    ExpectPlates(list, c.plates);
    EXPECT_EQ(list.header_line, c.header_line);
  }
}

TEST(PlateList, SkipsBlankLinesAndComments) {
  const PlateList list =
      ReadPlateList(Utf8(u8"# plates to check\n\n   \n\t\n京A12345\n  # 沪B23456 sold\r\n\n"));
  EXPECT_TRUE(list.problems.empty());
  ExpectPlates(list, {{kBeijing, u8"A12345", 5}});
  EXPECT_EQ(list.duplicates, 0);
  // Empty input gives no plates, and input of newlines alone gives no problems.
  EXPECT_TRUE(ReadPlateList("").plates.empty());
  EXPECT_TRUE(ReadPlateList("\n\n").problems.empty());
}

TEST(PlateList, AsksARepeatedPlateOnceAndCountsTheRepeats) {
  const PlateList list =
      ReadPlateList(Utf8(u8"京A12345\n京a12345\n 京A12345 \n沪A12345\n京 A12345,x\n沪A12345"));
  EXPECT_TRUE(list.problems.empty());
  ExpectPlates(list, {{kBeijing, u8"A12345", 1}, {kShanghai, u8"A12345", 4}});
  EXPECT_EQ(list.duplicates, 4);
}

// A bad line between good ones, in a UTF-8 list: the problem is on line 3, the plates on 1 and 4.
std::string Around(std::string_view bad_line) {
  return std::string(Utf8(u8"沪B23456\r\n# note\r\n")) + std::string(bad_line) +
         std::string(Utf8(u8"\r\n沪C34567\r\n"));
}

TEST(PlateList, NamesEachLineItCannotUse) {
  // 京A followed by 2000 bytes, far past kProblemLineByteLimit, so the echoed line is cut to that
  // many bytes plus "...".
  const std::string long_line = std::string(Utf8(u8"京A")) + std::string(2000, 'x');
  // The literal is split so that "\0" is not read together with the digits as the octal escape
  // \034; the length 4 keeps the zero byte, which would otherwise end the C string.
  const std::string zero_byte = std::string(Utf8(u8"京A12")) + std::string(
                                                                   "\0"
                                                                   "345",
                                                                   4);
  const struct {
    const char* name;
    std::string list;
    std::int64_t line;
    Kind kind;
    // The line echoed back as UTF-8; the expectations show a byte that cannot be shown, a zero
    // byte, a tab or a lone CR, each as "?".
    std::string line_utf8;
  } cases[] = {
      {"not a province", Around("X12345"), 3, Kind::kUnknownProvince, "X12345"},
      {"a Chinese character that is not a province", Around(Utf8(u8"中A12345")), 3,
       Kind::kUnknownProvince, std::string(Utf8(u8"中A12345"))},
      {"an empty first column", Around(",A12345"), 3, Kind::kUnknownProvince, ",A12345"},
      {"the province alone", Around(Utf8(u8"京  ")), 3, Kind::kNoPlate,
       std::string(Utf8(u8"京  "))},
      {"the province alone in a CSV", Around(Utf8(u8"京,A12345")), 3, Kind::kNoPlate,
       std::string(Utf8(u8"京,A12345"))},
      {"a character GBK lacks", Around(Utf8(u8"京A1234\U0001F600")), 3, Kind::kNotGbk,
       std::string(Utf8(u8"京A1234\U0001F600"))},
      {"a byte that is not UTF-8 after a BOM",
       "\xEF\xBB\xBF" + std::string(Utf8(u8"沪B23456\n京A\xFF")) + "2345\n" +
           std::string(Utf8(u8"沪C34567")),
       2, Kind::kNotGbk, std::string(Utf8(u8"京A?2345"))},
      {"a GBK sequence code page 936 leaves undefined",
       GbkBytes(u8"沪B23456\n京A") + "\xD7\xFA" + GbkBytes(u8"345\n沪C34567\n"), 2, Kind::kNotGbk,
       std::string(Utf8(u8"京A?345"))},
      {"a quote not closed", Around(Utf8(u8"\"京A12345,x")), 3, Kind::kBadQuotes,
       std::string(Utf8(u8"\"京A12345,x"))},
      {"text after the closing quote", Around(Utf8(u8"\"京A\"12345,x")), 3, Kind::kBadQuotes,
       std::string(Utf8(u8"\"京A\"12345,x"))},
      {"a zero byte", Around(zero_byte), 3, Kind::kControlCharacter,
       std::string(Utf8(u8"京A12?345"))},
      {"a tab inside", Around(Utf8(u8"京A1\t2345")), 3, Kind::kControlCharacter,
       std::string(Utf8(u8"京A1?2345"))},
      {"a lone CR inside", Around(Utf8(u8"京A1\r2345")), 3, Kind::kControlCharacter,
       std::string(Utf8(u8"京A1?2345"))},
      {"an absurdly long line", Around(long_line), 3, Kind::kTooLong,
       long_line.substr(0, kProblemLineByteLimit) + "..."},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const PlateList read = ReadPlateList(c.list);
    // Exactly one problem per case, which also makes problems[0] valid below.
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].line, c.line);
    EXPECT_EQ(read.problems[0].kind, c.kind);
    EXPECT_EQ(read.problems[0].line_utf8, c.line_utf8);
    // The good lines around it are read, with their own numbers.
    ExpectPlates(read, {{kShanghai, u8"B23456", 1}, {kShanghai, u8"C34567", c.line + 1}});
  }
}

TEST(PlateList, ListsProblemsInLineOrder) {
  const PlateList list = ReadPlateList(Utf8(u8"X1\n京A12345\n京\n\n中B\n京A12345\n"));
  ASSERT_EQ(list.problems.size(), 3u);
  EXPECT_EQ(list.problems[0].line, 1);
  EXPECT_EQ(list.problems[1].line, 3);
  EXPECT_EQ(list.problems[1].kind, Kind::kNoPlate);
  EXPECT_EQ(list.problems[2].line, 5);
  ExpectPlates(list, {{kBeijing, u8"A12345", 2}});
  EXPECT_EQ(list.duplicates, 1);
}

TEST(PlateList, ReportsAUtf16ListOnce) {
  for (const std::string_view bom : {"\xFF\xFE", "\xFE\xFF"}) {
    // Length 8 is given explicitly because the bytes contain zeros that would end the literal
    // early.
    const std::string list = std::string(bom) + std::string(
                                                    "\x2C\x4E"
                                                    "A\0"
                                                    "1\0\n\0",
                                                    8);
    const PlateList read = ReadPlateList(list);
    ASSERT_EQ(read.problems.size(), 1u);
    EXPECT_EQ(read.problems[0].kind, Kind::kUtf16);
    EXPECT_EQ(read.problems[0].line, 1);
    EXPECT_TRUE(read.plates.empty());
  }
}

TEST(PlateList, KeepsAPlateOfUnusualShapeAndMarksIt) {
  const struct {
    std::u8string_view argument;
    std::u8string_view plate;
    bool unusual;
  } cases[] = {
      {u8"京A12345", u8"A12345", false},
      {u8"京AD12345", u8"AD12345", false},  // a new-energy plate: 7 after the province
      {u8"粤B1234学", u8"B1234学", false},
      {u8"京a1b2c3", u8"A1B2C3", false},
      {u8" 京 A12345\t", u8"A12345", false},
      {u8"京A1234", u8"A1234", true},
      {u8"京AD123456", u8"AD123456", true},
      {u8"京AI2345", u8"AI2345", true},
      {u8"京Ao2345", u8"AO2345", true},
      // 時 is 95 72 in GBK: its second byte is an "r" and stays one.
      {u8"京A1234時", u8"A1234時", false},
  };
  for (const auto& c : cases) {
    // SCOPED_TRACE wants char text, so the char8_t data is reinterpreted.
    SCOPED_TRACE(reinterpret_cast<const char*>(c.argument.data()));
    const auto read = ReadPlateArgument(Utf8(c.argument));
    ASSERT_TRUE(std::holds_alternative<ListedPlate>(read));
    const ListedPlate& plate = std::get<ListedPlate>(read);
    // Only the one 粤 case is not under 京.
    EXPECT_EQ(plate.province_index, c.argument.starts_with(u8"粤") ? kGuangdong : kBeijing);
    EXPECT_EQ(plate.plate, Gbk(c.plate));
    EXPECT_EQ(plate.unusual_shape, c.unusual);
    // A single argument has no line, so 0.
    EXPECT_EQ(plate.line, 0);
    // The same line in a list reads the same.
    const PlateList list = ReadPlateList(Utf8(c.argument));
    ASSERT_EQ(list.plates.size(), 1u);
    EXPECT_EQ(list.plates[0].plate, plate.plate);
    EXPECT_EQ(list.plates[0].unusual_shape, c.unusual);
  }
}

TEST(PlateList, ReadsAPlateWrittenWithASpaceOrADashAndSaysSo) {
  const struct {
    std::u8string_view line;
    std::u8string_view plate;
    // Expected true for a space or dash inside the plate or a lowercase letter; spaces around the
    // province alone do not count.
    bool loosely;
  } cases[] = {
      {u8"京A12345", u8"A12345", false},   {u8" 京 A12345", u8"A12345", false},
      {u8"京A 12345", u8"A12345", true},   {u8"京A-12345", u8"A12345", true},
      {u8"京a12345", u8"A12345", true},    {u8"京A - 123 45", u8"A12345", true},
      {u8"粤B-1234学", u8"B1234学", true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.line.data()));
    // Each spelling is read both as UTF-8 and as GBK and must give the same plate and flag.
    for (const std::string& bytes : {std::string(Utf8(c.line)), GbkBytes(c.line)}) {
      const PlateList list = ReadPlateList(bytes + "\n");
      ASSERT_EQ(list.plates.size(), 1u);
      EXPECT_EQ(list.plates[0].plate, Gbk(c.plate));
      EXPECT_EQ(list.plates[0].written_loosely, c.loosely);
      EXPECT_EQ(list.written_loosely, c.loosely ? 1 : 0);
    }
  }
  // The same plate written two ways is one plate; each plate read loosely is counted once.
  const PlateList list = ReadPlateList(Utf8(u8"京A 12345\n京A12345\n沪b-23456\n京A-1+2\n"));
  ExpectPlates(list, {{kBeijing, u8"A12345", 1}, {kShanghai, u8"B23456", 3}});
  EXPECT_EQ(list.written_loosely, 2);
  EXPECT_EQ(list.duplicates, 1);
  ASSERT_EQ(list.problems.size(), 1u);
  EXPECT_EQ(list.problems[0].kind, Kind::kNotPlateCharacter);
}

TEST(PlateList, MarksRowsWithThePlateOutsideTheFirstColumn) {
  const struct {
    std::u8string_view line;
    // Expected true when a plate shows up in a later column or is split across the first two, as
    // in 京,A12345; a province with nothing after it, names alone, no province, or a bad plate in
    // the first column are not flagged.
    bool outside;
  } cases[] = {
      {u8"京,A12345", true},     {u8"\"京\", A12345 ,x", true},
      {u8"张三,京A12345", true}, {u8"1,2,沪B23456", true},
      {u8"京,", false},          {u8"张三,李四", false},
      {u8"X12345", false},       {u8"京A1234-,x", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(reinterpret_cast<const char*>(c.line.data()));
    const PlateList list =
        ReadPlateList(std::string(Utf8(u8"沪B23456\n")) + std::string(Utf8(c.line)) + "\n");
    ASSERT_EQ(list.problems.size(), 1u);
    EXPECT_EQ(list.problems[0].plate_outside_first_column, c.outside);
    EXPECT_FALSE(list.mixed_encodings);
  }
}

TEST(PlateList, NoticesAListMixingGbkAndUtf8) {
  const PlateList mixed =
      ReadPlateList(GbkBytes(u8"沪B23456\n京A12345\n") + std::string(Utf8(u8"粤B12345\n")));
  EXPECT_TRUE(mixed.mixed_encodings);
  ExpectPlates(mixed, {{kShanghai, u8"B23456", 1}, {kBeijing, u8"A12345", 2}});
  // A bad line in a list of one encoding must not set the flag.
  EXPECT_FALSE(ReadPlateList(GbkBytes(u8"沪B23456\nX1\n")).mixed_encodings);
  EXPECT_FALSE(ReadPlateList(std::string(Utf8(u8"沪B23456\nX1\n"))).mixed_encodings);
}

TEST(PlateArgument, NamesWhatItCannotUse) {
  const struct {
    std::string_view argument;
    Kind kind;
    std::string_view line_utf8;
  } cases[] = {
      {"", Kind::kUnknownProvince, ""},
      {"   ", Kind::kUnknownProvince, "   "},
      {"A12345", Kind::kUnknownProvince, "A12345"},
      {Utf8(u8"京"), Kind::kNoPlate, Utf8(u8"京")},
      {Utf8(u8"京A\U0001F600"), Kind::kNotGbk, Utf8(u8"京A\U0001F600")},
      {"\xBE\xA9"
       "A12345",
       Kind::kNotGbk,
       "?"
       "?A12345"},  // GBK is not UTF-8
      {Utf8(u8"京A\x1B[2J"), Kind::kControlCharacter, Utf8(u8"京A?[2J")},
      {Utf8(u8"京A·12345"), Kind::kNotPlateCharacter, Utf8(u8"京A·12345")},
      {Utf8(u8"京A1234-"), Kind::kNotPlateCharacter, Utf8(u8"京A1234-")},
      {Utf8(u8"京-A1234"), Kind::kNotPlateCharacter, Utf8(u8"京-A1234")},
      {Utf8(u8"京=1+2"), Kind::kNotPlateCharacter, Utf8(u8"京=1+2")},
      {Utf8(u8"沪@SUM(1)"), Kind::kNotPlateCharacter, Utf8(u8"沪@SUM(1)")},
      {Utf8(u8"粤-3+3"), Kind::kNotPlateCharacter, Utf8(u8"粤-3+3")},
      {Utf8(u8"京Ａ12345"), Kind::kNotPlateCharacter, Utf8(u8"京Ａ12345")},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.line_utf8);
    const auto read = ReadPlateArgument(c.argument);
    ASSERT_TRUE(std::holds_alternative<ListProblem>(read));
    const ListProblem& problem = std::get<ListProblem>(read);
    EXPECT_EQ(problem.kind, c.kind);
    EXPECT_EQ(problem.line, 0);
    EXPECT_EQ(problem.line_utf8, c.line_utf8);
  }
  // 2000 letters after the province must give kTooLong.
  const auto long_argument = ReadPlateArgument(std::string(Utf8(u8"京")) + std::string(2000, 'A'));
  ASSERT_TRUE(std::holds_alternative<ListProblem>(long_argument));
  EXPECT_EQ(std::get<ListProblem>(long_argument).kind, Kind::kTooLong);
}

TEST(FullPlate, PutsTheProvinceBeforeThePlate) {
  ListedPlate plate;
  plate.province_index = kBeijing;
  // The plate is set directly as ASCII, which reads the same in GBK.
  plate.plate = "A12345";
  EXPECT_EQ(FullPlate(plate), Gbk(u8"京A12345"));
  const auto read = ReadPlateArgument(Utf8(u8"沪b2345学"));
  ASSERT_TRUE(std::holds_alternative<ListedPlate>(read));
  // FullPlate prepends the province in GBK to the stored plate, which has already been uppercased
  // with 学 kept.
  EXPECT_EQ(FullPlate(std::get<ListedPlate>(read)), Gbk(u8"沪B2345学"));
}

}  // namespace
}  // namespace vq::list
