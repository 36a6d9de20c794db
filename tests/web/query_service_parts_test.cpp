// The stand-in query service's parts: form decoding, the data file, the rate limit, the pages.
#include <gtest/gtest.h>

#include <string>
#include <string_view>

#include "answer_pages.h"
#include "plate_book.h"
#include "query/form_fields.h"
#include "rate_limiter.h"
#include "tests/support/test_files.h"
#include "tests/support/utf8.h"
#include "text/gbk_utf8.h"

namespace query_service {
namespace {

// The service takes its UTF-8 as strings.
std::string Utf8(std::u8string_view text) {
  return std::string(vq::test::Utf8(text));
}

// One case: the form-encoded input and the raw bytes FormDecoded must return for it.
struct DecodeCase {
  const char* encoded;
  std::string decoded;
};

class PercentDecoding : public testing::TestWithParam<DecodeCase> {};

TEST_P(PercentDecoding, GivesTheRawBytes) {
  EXPECT_EQ(vq::FormDecoded(GetParam().encoded), GetParam().decoded);
}

// Hex digits decode in either case and plus becomes a space. %00 yields a real NUL byte, hence the
// two-argument string. A percent not followed by two hex digits, as in "50%", "%4" or "%zz1", is
// kept as written.
INSTANTIATE_TEST_SUITE_P(Cases, PercentDecoding,
                         testing::Values(DecodeCase{"%BE%A9", "\xBE\xA9"},
                                         DecodeCase{"%be%a9", "\xBE\xA9"}, DecodeCase{"A+1", "A 1"},
                                         DecodeCase{"%26%3D%25", "&=%"},
                                         DecodeCase{"%00x", std::string("\0x", 2)},
                                         DecodeCase{"50%", "50%"}, DecodeCase{"%4", "%4"},
                                         DecodeCase{"%zz1", "%zz1"}, DecodeCase{"", ""}));

// The input holds a repeated name, a name with no '=' and an empty name. A field without '=' maps
// to an empty value, an empty name is kept as a key, and the second "provice" is dropped, leaving
// four fields.
TEST(FormFields, SplitsDecodesAndKeepsTheFirstOfAName) {
  const auto fields = vq::FormFields("provice=%BE%A9&txtVehicleNo=A1%262&flag&provice=%BD%F2&=v");
  EXPECT_EQ(fields.at("provice"), "\xBE\xA9");
  EXPECT_EQ(fields.at("txtVehicleNo"), "A1&2");
  EXPECT_EQ(fields.at("flag"), "");
  EXPECT_EQ(fields.at(""), "v");
  EXPECT_EQ(fields.size(), 4u);
}

class PlateBookFile : public testing::Test {
 protected:
  // Every call writes the same file name, so a second call replaces the first content.
  std::string Write(const std::string& content) {
    std::string path = (folder_ / "test.plates").string();
    vq::test::WriteWhole(path, content);
    return path;
  }
  const vq::test::Folder folder_;
};

// The sample holds a comment, a blank line, a CRLF ending, a lowercase plate and extra spaces.
// Plates match in either letter case. A plate not in the book, or listed only under another
// province, comes back as a count of zero.
TEST_F(PlateBookFile, ReadsCountsAndKnobs) {
  std::string error;
  const auto book = PlateBook::Load(
      Write(Utf8(u8"# sample\n\n京 A12345 3\r\n川 b1 rate-limit\n粤 C1   no-count\n")), error);
  ASSERT_TRUE(book.has_value()) << error;
  EXPECT_EQ(book->Find(Utf8(u8"京"), "A12345").count, 3);
  EXPECT_EQ(book->Find(Utf8(u8"京"), "a12345").count, 3);
  EXPECT_EQ(book->Find(Utf8(u8"川"), "B1").kind, PlateAnswer::Kind::kRateLimit);
  EXPECT_EQ(book->Find(Utf8(u8"粤"), "C1").kind, PlateAnswer::Kind::kNoCount);
  const PlateAnswer other = book->Find(Utf8(u8"川"), "A12345");
  EXPECT_EQ(other.kind, PlateAnswer::Kind::kCount);
  EXPECT_EQ(other.count, 0);
}

class PlateBookBadLine : public PlateBookFile, public testing::WithParamInterface<const char*> {};

TEST_P(PlateBookBadLine, IsRefusedWithItsLineNumber) {
  std::string error;
  EXPECT_FALSE(PlateBook::Load(Write(std::string("ok A1 1\n") + GetParam()), error).has_value());
  EXPECT_NE(error.find(":2:"), std::string::npos) << error;
}

// The refused lines are a missing third field, a negative count, characters after the number, an
// extra field and an unknown word.
INSTANTIATE_TEST_SUITE_P(Lines, PlateBookBadLine,
                         testing::Values("x A1", "x A1 -1", "x A1 3x", "x A1 3 4", "x A1 maybe"));

TEST_F(PlateBookFile, MissingFileIsRefused) {
  std::string error;
  EXPECT_FALSE(PlateBook::Load((folder_ / "no-such.plates").string(), error).has_value());
  EXPECT_FALSE(error.empty());
}

// Two requests per client in a 30 s window, with times in milliseconds. Clients are counted apart,
// so "b" is let through while "a" is refused.
TEST(RateLimiter, RefusesPastTheLimitWithinTheWindowPerClient) {
  RateLimiter limiter(2, 30000);
  EXPECT_FALSE(limiter.TooMany("a", 0));
  EXPECT_FALSE(limiter.TooMany("a", 1000));
  EXPECT_TRUE(limiter.TooMany("a", 2000));
  EXPECT_FALSE(limiter.TooMany("b", 2000));
  // 30 s after the first two they no longer count; the refused third still does.
  EXPECT_FALSE(limiter.TooMany("a", 31000));
  // The refused request at 2000 and the one just allowed at 31000 are both in the window, so the
  // limit of two is reached again.
  EXPECT_TRUE(limiter.TooMany("a", 31000));
}

TEST(RateLimiter, ZeroMeansNoLimit) {
  RateLimiter limiter(0, 30000);
  for (int i = 0; i < 100; ++i) EXPECT_FALSE(limiter.TooMany("a", 0));
}

// The markers checked in GBK bytes, converted independently from UTF-8 here.
std::string Gbk(const char8_t* utf8) {
  // Utf8ToGbk gives a Text; its View is copied so the markers can be searched for in the pages'
  // std::string bytes.
  return std::string(vq::Utf8ToGbk(Utf8(utf8)).View());
}

// A count page holds the query phrase and the count between the red font tags. A page without a
// count holds the phrase but not the count's opening tags. The rate-limit page lacks the phrase,
// and the no-province page lacks both the phrase and the rate-limit notice.
TEST(AnswerPages, HoldTheirMarkersInGbk) {
  const std::string counted = CountPage(Utf8(u8"京"), "A12345", 3);
  const std::string count_start = Gbk(u8"共有 <font color='red'><font color=red>");
  const std::string count_end = Gbk(u8"</font></font> 条违章！</div>");
  EXPECT_GT(counted.find(Gbk(u8"您查询的")), 0u);
  EXPECT_NE(counted.find(count_start + "3" + count_end), std::string::npos);
  EXPECT_NE(counted.find(Gbk(u8"京A12345")), std::string::npos);

  const std::string count_less = NoCountPage(Utf8(u8"京"), "A1");
  EXPECT_NE(count_less.find(Gbk(u8"您查询的")), std::string::npos);
  EXPECT_EQ(count_less.find(count_start), std::string::npos);

  EXPECT_NE(RateLimitPage().find(Gbk(u8"为保证网站正常运行")), std::string::npos);
  EXPECT_EQ(RateLimitPage().find(Gbk(u8"您查询的")), std::string::npos);
  EXPECT_EQ(NoProvincePage().find(Gbk(u8"您查询的")), std::string::npos);
  EXPECT_EQ(NoProvincePage().find(Gbk(u8"为保证网站正常运行")), std::string::npos);
}

// The plate here equals the closing tags. The first "</font></font>" on the page must be the one
// just before the count text, so the plate cannot appear on the page as those tags.
TEST(AnswerPages, ShowAPlateWithoutLettingItForgeMarkers) {
  const std::string page = CountPage(Utf8(u8"京"), "</font></font>", 5);
  EXPECT_EQ(page.find("</font></font>"), page.find(Gbk(u8"</font></font> 条违章")));
}

// Thirty-one abbreviations of three UTF-8 bytes each are checked one slice at a time, and the
// failure message gives the index. A character outside the list, the empty string and a doubled
// known one are refused.
TEST(Provinces, AreTheThirtyOneAbbreviations) {
  const std::string all = Utf8(u8"津京冀晋沪苏辽吉黑闽湘粤浙鲁豫皖云青桂贵甘赣渝鄂藏宁新琼蒙陕川");
  for (std::size_t at = 0; at < all.size(); at += 3) {
    EXPECT_TRUE(IsKnownProvince(all.substr(at, 3))) << at / 3;
  }
  EXPECT_FALSE(IsKnownProvince(Utf8(u8"港")));
  EXPECT_FALSE(IsKnownProvince(""));
  EXPECT_FALSE(IsKnownProvince(Utf8(u8"京京")));
}

}  // namespace
}  // namespace query_service
