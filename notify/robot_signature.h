// The signatures the robots check, from their shared secret and a timestamp. Pure functions; any
// thread. A signature is nothing when the platform's crypto fails.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vq::notify {

// RFC 4648 Base64, with padding.
[[nodiscard]] std::string Base64(std::string_view bytes);

// Every byte but the unreserved ones (letters, digits, - . _ ~) as %XX, for a URL's query.
[[nodiscard]] std::string UrlEncoded(std::string_view text);

// 钉钉: HMAC-SHA256 of "timestamp\nsecret" under the secret, in Base64, then URL-encoded; the
// query "&timestamp=…&sign=…" to append to the address. `timestamp_ms`: milliseconds since 1970.
[[nodiscard]] std::optional<std::string> DingTalkSignatureQuery(std::string_view secret,
                                                                std::int64_t timestamp_ms);

// 飞书: "timestamp\nsecret" is the HMAC-SHA256 key over an empty message; in Base64, sent in the
// body beside the timestamp. `timestamp_s`: seconds since 1970.
[[nodiscard]] std::optional<std::string> FeishuSignature(std::string_view secret,
                                                         std::int64_t timestamp_s);

}  // namespace vq::notify
