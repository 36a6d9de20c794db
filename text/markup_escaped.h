// Text put into XML or HTML: the five characters markup gives meaning to, written as references
// (&#39; for the apostrophe, which both read). Header only; any thread.
#pragma once

#include <string>
#include <string_view>

namespace vq {

[[nodiscard]] inline std::string MarkupEscaped(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (const char c : text) {
    switch (c) {
      case '&':
        escaped += "&amp;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      case '"':
        escaped += "&quot;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

}  // namespace vq
