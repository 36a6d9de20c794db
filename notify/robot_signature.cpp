/*
 * Builds the robots' signatures from a secret and a timestamp joined as "timestamp\nsecret",
 * passed through HmacSha256 and written in Base64. 钉钉 signs that text under the secret and
 * URL-encodes the result into a query; 飞书 uses the text as the key over an empty message.
 */
#include "notify/robot_signature.h"

#include "notify/hmac_sha256.h"

namespace vq::notify {
namespace {

std::optional<std::string> Base64Mac(std::string_view key, std::string_view message) {
  const std::optional<Sha256Digest> mac = HmacSha256(key, message);
  if (!mac) return std::nullopt;
  return Base64(std::string_view(reinterpret_cast<const char*>(mac->data()), mac->size()));
}

// For timestamp 123 and secret "abc" this is "123\nabc".
std::string SignedText(std::string_view secret, std::int64_t timestamp) {
  return std::to_string(timestamp) + "\n" + std::string(secret);
}

}  // namespace

std::string Base64(std::string_view bytes) {
  static constexpr std::string_view kDigits =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  std::string encoded;
  // This is the exact length of the padded output: 32 MAC bytes give 44 characters.
  encoded.reserve((bytes.size() + 2) / 3 * 4);
  for (std::size_t at = 0; at < bytes.size(); at += 3) {
    const std::size_t taken = std::min<std::size_t>(3, bytes.size() - at);
    std::uint32_t group = 0;
    // Packs up to three bytes into 24 bits, zero-filling the missing ones; digit i takes bits
    // 18-6i.
    for (std::size_t i = 0; i < 3; ++i) {
      const auto byte = i < taken ? static_cast<unsigned char>(bytes[at + i]) : 0u;
      group = (group << 8) | byte;
    }
    for (std::size_t i = 0; i < 4; ++i) {
      // A group of `taken` bytes yields taken+1 digits and the rest '=', so one byte "M" gives
      // "TQ==".
      encoded += i <= taken ? kDigits[(group >> (18 - 6 * i)) & 0x3f] : '=';
    }
  }
  return encoded;
}

std::string UrlEncoded(std::string_view text) {
  static constexpr std::string_view kHex = "0123456789ABCDEF";
  std::string encoded;
  for (const char c : text) {
    const auto byte = static_cast<unsigned char>(c);
    const bool unreserved = (byte >= 'A' && byte <= 'Z') || (byte >= 'a' && byte <= 'z') ||
                            (byte >= '0' && byte <= '9') || byte == '-' || byte == '.' ||
                            byte == '_' || byte == '~';
    if (unreserved) {
      encoded += c;
    } else {
      encoded += '%';
      encoded += kHex[byte >> 4];
      encoded += kHex[byte & 0xf];
    }
  }
  return encoded;
}

std::optional<std::string> DingTalkSignatureQuery(std::string_view secret,
                                                  std::int64_t timestamp_ms) {
  const std::optional<std::string> sign = Base64Mac(secret, SignedText(secret, timestamp_ms));
  if (!sign) return std::nullopt;
  // Base64's '+', '/' and '=' become %2B, %2F and %3D in the query.
  return "&timestamp=" + std::to_string(timestamp_ms) + "&sign=" + UrlEncoded(*sign);
}

std::optional<std::string> FeishuSignature(std::string_view secret, std::int64_t timestamp_s) {
  return Base64Mac(SignedText(secret, timestamp_s), "");
}

}  // namespace vq::notify
