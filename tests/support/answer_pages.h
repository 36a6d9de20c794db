// The query service's answer pages, and the rule by plate that the query tests serve them by.
#pragma once

#include <string>
#include <string_view>

#include "tests/support/loopback_server.h"

namespace vq::test {

// The answer pages, as GBK bytes (written as escapes so that the bytes do not depend on how the
// including file is compiled).
inline constexpr std::string_view kAnswerMarker = "\xC4\xFA\xB2\xE9\xD1\xAF\xB5\xC4";  // 您查询的
// 为保证网站正常运行
inline constexpr std::string_view kRateLimitMarker =
    "\xCE\xAA\xB1\xA3\xD6\xA4\xCD\xF8\xD5\xBE\xD5\xFD\xB3\xA3\xD4\xCB\xD0\xD0";
inline constexpr std::string_view kCountStart =
    "\xB9\xB2\xD3\xD0 <font color='red'><font color=red>";
// </font></font> 条违章！</div>
inline constexpr std::string_view kCountEnd =
    "</font></font> \xCC\xF5\xCE\xA5\xD5\xC2\xA3\xA1</div>";

inline std::string FoundPage(std::string_view count) {
  return "<html><body><div>" + std::string(kAnswerMarker) + " ... " + std::string(kCountStart) +
         std::string(count) + std::string(kCountEnd) + "</body></html>";
}
inline std::string RateLimitPage() {
  return "<html><body><p>" + std::string(kRateLimitMarker) + "</p></body></html>";
}
inline std::string NoAnswerPage() {
  return "<html><body>maintenance</body></html>";
}

// The query tests' rule: A… counts by its last character, E… shows no count, R… is rate-limited,
// N… is unusable, and any plate starting with H is held until the test lets it go.
inline Answer ByPlate(const std::string& plate) {
  std::string page;
  switch (plate.empty() ? ' ' : plate[0]) {
    case 'E':
      page = FoundPage("");
      break;
    case 'R':
      page = RateLimitPage();
      break;
    case 'N':
      page = NoAnswerPage();
      break;
    default:
      page = FoundPage(plate.empty() ? "" : plate.substr(plate.size() - 1));
      break;
  }
  return {HttpReply(page), plate.starts_with("H")};
}

}  // namespace vq::test
