// The program's own texts are written readably in the sources and compiled to GBK; here every
// one of them is checked against an independent conversion of the same characters by iconv.
#include <string>
#include <string_view>

#include <gtest/gtest.h>

#include "query/form_fields.h"
#include "query/provinces.h"
#include "query/query_exchange.h"
#include "query/query_texts.h"
#include "tests/support/utf8.h"
#include "text/gbk_utf8.h"
#include "ui/window_texts.h"

namespace vq {
namespace {

using test::Utf8;

// A fixed field of the query body, decoded: the body carries it percent-encoded.
Text QueryBodyField(const std::string& name) {
  return Text(FormFields(BuildQueryBody(0, Text()).View()).at(name));
}

struct LiteralCase {
  const char* name;
  Text compiled;
  std::string_view utf8;
};

TEST(GbkLiterals, EveryTextOfTheCoreIsItsGbkBytes) {
  const LiteralCase cases[] = {
      {"title", WindowTitle(), Utf8(u8"岚舟汽车违章查询 v1.0 By Quorvane")},
      {"province label", ProvinceLabel(), Utf8(u8"请选择地区：")},
      {"plate label", PlateLabel(), Utf8(u8"车牌号码：")},
      {"button", QueryButtonCaption(), Utf8(u8"查询")},
      {"history region column", HistoryRegionColumn(), Utf8(u8"地区")},
      {"history plate column", HistoryPlateColumn(), Utf8(u8"车牌号码")},
      {"result column", ResultColumn(), Utf8(u8"查询记录")},
      {"rate-limit message", RateLimitMessage(), Utf8(u8"请于 30 秒之后再次查询！")},
      {"rate-limit title", RateLimitTitle(), Utf8(u8"提示")},
      {"result line", ResultLine(ProvinceAbbreviation(1), "A12345", "3"),
       Utf8(u8"京A12345 共有 3 条违章")},
      {"start failure", StartWindowFailed(), Utf8(u8"载入启动窗口失败")},
      {"province table", ProvinceAbbreviations(),
       Utf8(u8"津京冀晋沪苏辽吉黑闽湘粤浙鲁豫皖云青桂贵甘赣渝鄂藏宁新琼蒙陕川")},
      {"answer marker", AnswerMarker(), Utf8(u8"您查询的")},
      {"rate-limit marker", RateLimitMarker(), Utf8(u8"为保证网站正常运行")},
      {"count start marker", CountStartMarker(), Utf8(u8"共有 <font color='red'><font color=red>")},
      {"count end marker", CountEndMarker(), Utf8(u8"</font></font> 条违章！</div>")},
      {"body's vehicle class", QueryBodyField("lei"), Utf8(u8"小型汽车")},
      {"body's button caption", QueryBodyField("submit"), Utf8(u8"查 询")},
  };
  for (const LiteralCase& c : cases) {
    SCOPED_TRACE(c.name);
    const Text expected = Utf8ToGbk(c.utf8);
    EXPECT_EQ(c.compiled, expected);
    // Nothing in these texts falls outside code page 936.
    EXPECT_EQ(expected.View().find('?'), std::string_view::npos);
  }
}

}  // namespace
}  // namespace vq
