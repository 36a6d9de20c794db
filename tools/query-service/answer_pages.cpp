/*
 * Builds the HTML pages the service answers with, plus the check of a province. Each page body is
 * put together in UTF-8, wrapped by Page in one shared head that declares GBK, and converted to
 * GBK as a whole before it is returned. The province and plate are markup-escaped before they are
 * placed in a page.
 */
#include "answer_pages.h"

#include <string_view>

#include "text/gbk_utf8.h"
#include "text/markup_escaped.h"

namespace query_service {
namespace {

constexpr std::string_view kProvinces =
    "津京冀晋沪苏辽吉黑闽湘粤浙鲁豫皖云青桂贵甘赣渝鄂藏宁新琼蒙陕川";
// IsKnownProvince steps through kProvinces with this stride, so each entry must be exactly this
// many bytes or the slices would straddle two characters.
constexpr std::size_t kUtf8CharacterSize = 3;  // every abbreviation is a three-byte character

// The pages are written here in UTF-8 and sent in GBK.
std::string Page(const std::string& content) {
  const std::string utf8 =
      "<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=gbk\">"
      "<title>机动车违章查询</title></head>\r\n<body>\r\n" +
      content + "\r\n</body></html>\r\n";
  return std::string(vq::Utf8ToGbk(utf8).View());
}

std::string Vehicle(const std::string& province, const std::string& plate) {
  // Each part is escaped on its own and the two are joined with no space between them.
  return vq::MarkupEscaped(province) + vq::MarkupEscaped(plate);
}

}  // namespace

std::string CountPage(const std::string& province, const std::string& plate, std::int64_t count) {
  return Page("<div class=\"result\">您查询的车辆 " + Vehicle(province, plate) +
              "<br>共有 <font color='red'><font color=red>" + std::to_string(count) +
              "</font></font> 条违章！</div>");
}

std::string NoCountPage(const std::string& province, const std::string& plate) {
  return Page("<div class=\"result\">您查询的车辆 " + Vehicle(province, plate) +
              "<br>暂时无法统计违章记录。</div>");
}

std::string RateLimitPage() {
  return Page("<div class=\"notice\">为保证网站正常运行，请于 30 秒之后再次查询！</div>");
}

std::string NoProvincePage() {
  return Page("<div class=\"notice\">请选择车牌所属省份后再查询。</div>");
}

bool IsKnownProvince(const std::string& province) {
  // Anything that is not exactly one three-byte character, such as an empty field or a province
  // with a letter after it, is refused before the scan. The scan compares aligned slices only, so
  // no match can span two entries.
  if (province.size() != kUtf8CharacterSize) return false;
  for (std::size_t at = 0; at < kProvinces.size(); at += kUtf8CharacterSize) {
    if (kProvinces.substr(at, kUtf8CharacterSize) == province) return true;
  }
  return false;
}

}  // namespace query_service
