#include "query/query_exchange.h"

#include "query/form_value.h"
#include "query/provinces.h"
#include "text/text_ops.h"

namespace vq {

namespace {

bool IsHostName(std::string_view name) {
  if (name.empty() || name.size() > 253) return false;
  std::size_t label = 0;
  for (const char c : name) {
    if (c == '.') {
      if (label == 0) return false;
      label = 0;
      continue;
    }
    const bool allowed =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-';
    if (!allowed || ++label > 63) return false;
  }
  return label > 0;
}

bool IsPort(std::string_view digits) {
  if (digits.empty() || digits.size() > 5 || digits.front() == '0') return false;
  std::int32_t port = 0;
  for (const char c : digits) {
    if (c < '0' || c > '9') return false;
    port = port * 10 + (c - '0');
  }
  return port <= 65535;
}

// An IPv6 address in brackets, as URLs write it ("[::1]"): hexadecimal digits, ':' and the '.' of
// an embedded IPv4 part; the exchange's client judges the rest.
bool IsBracketedAddress(std::string_view text) {
  if (text.size() < 4 || text.size() > 47 || text.front() != '[' || text.back() != ']') {
    return false;
  }
  const std::string_view inside = text.substr(1, text.size() - 2);
  if (inside.find(':') == std::string_view::npos) return false;
  for (const char c : inside) {
    const bool allowed = (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') ||
                         (c >= 'A' && c <= 'F') || c == ':' || c == '.';
    if (!allowed) return false;
  }
  return true;
}

}  // namespace

std::optional<Text> QueryEndpointFor(std::string_view host) {
  const std::size_t bracket = host.starts_with('[') ? host.find(']') : 0;
  if (bracket == std::string_view::npos) return std::nullopt;
  const std::size_t colon = host.find(':', bracket);
  const std::string_view name = host.substr(0, colon);
  if (!IsHostName(name) && !IsBracketedAddress(name)) return std::nullopt;
  if (colon != std::string_view::npos && !IsPort(host.substr(colon + 1))) return std::nullopt;
  return TextJoin({"http://", Text(host), "/android_3.7.php"});
}

Text QueryEndpoint() {
  // A build host that fails the check gives the empty endpoint: every exchange then fails.
  return QueryEndpointFor(VQ_QUERY_SERVICE_HOST).value_or(Text());
}

// GBK in the compiled program; compared byte for byte with the answer page.
Text AnswerMarker() {
  return "您查询的";
}
Text RateLimitMarker() {
  return "为保证网站正常运行";
}
Text CountStartMarker() {
  return "共有 <font color='red'><font color=red>";
}
Text CountEndMarker() {
  return "</font></font> 条违章！</div>";
}

Text BuildQueryBody(std::int64_t province_index, const Text& plate) {
  // lei is the vehicle class 小型汽车 (small car) and submit the button's caption 查 询, both as
  // percent-encoded GBK; the service spells its field "provice". The plate is encoded like every
  // other value, so "&", "=" or "%" in it cannot change the fields the service sees.
  return TextJoin({"lei=%D0%A1%D0%CD%C6%FB%B3%B5&provice=", ProvinceFormValue(province_index),
                   "&txtVehicleNo=", FormValueEncoded(plate), "&submit=%B2%E9+%D1%AF&location="});
}

QueryOutcome ReadQueryPage(const Text& page) {
  // Both markers count only past the first byte of the page.
  if (TextFind(page, AnswerMarker()) > 1) {
    return {QueryOutcome::Kind::kFound, TextBetween(page, CountStartMarker(), CountEndMarker())};
  }
  if (TextFind(page, RateLimitMarker()) > 1) return {QueryOutcome::Kind::kRateLimited, {}};
  return {QueryOutcome::Kind::kNoAnswer, {}};
}

}  // namespace vq
