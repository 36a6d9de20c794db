// The signatures against known vectors. The HMAC itself against RFC 4231; the robots' signatures
// against values computed once with Python's hmac and base64 modules, as each robot's published
// algorithm reads:
//   钉钉  base64(hmac.new(secret, f"{ts}\n{secret}", sha256).digest()), then URL-quoted
//   飞书  base64(hmac.new(f"{ts}\n{secret}", b"", sha256).digest())
// with secret "SEC0123456789abcdef", ts 1700000000000 (ms) and 1700000000 (s).
#include <gtest/gtest.h>

#include <string>

#include "notify/hmac_sha256.h"
#include "notify/robot_signature.h"

namespace vq::notify {
namespace {

constexpr const char* kSecret = "SEC0123456789abcdef";

std::string Hex(const Sha256Digest& digest) {
  static constexpr std::string_view kHex = "0123456789abcdef";
  std::string hex;
  for (const unsigned char byte : digest) {
    hex += kHex[byte >> 4];
    hex += kHex[byte & 0xf];
  }
  return hex;
}

struct MacCase {
  std::string key;
  std::string message;
  const char* hex;
};

TEST(HmacSha256, MatchesKnownVectors) {
  const MacCase cases[] = {
      // RFC 4231, test cases 1 and 2.
      {std::string(20, '\x0b'), "Hi There",
       "b0344c61d8db38535ca8afceaf0bf12b881dc200c9833da726e9376c2e32cff7"},
      {"Jefe", "what do ya want for nothing?",
       "5bdcc146bf60754e6a042426089575c75a003f089d2739839dec58b964ec3843"},
      // No key and no message (as Python's hmac gives it).
      {"", "", "b613679a0814d9ec772f95d778c35fc5ff1697c493715653c6c712144292c5ad"},
  };
  for (const MacCase& each : cases) {
    SCOPED_TRACE(each.message);
    const auto mac = HmacSha256(each.key, each.message);
    ASSERT_TRUE(mac.has_value());
    EXPECT_EQ(Hex(*mac), each.hex);
  }
}

TEST(Base64, MatchesRfc4648) {
  const std::pair<const char*, const char*> cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foob", "Zm9vYg=="},
      {"fooba", "Zm9vYmE="},
      {"foobar", "Zm9vYmFy"},
      {"\xff\xfe", "//4="},
  };
  for (const auto& [bytes, encoded] : cases) EXPECT_EQ(Base64(bytes), encoded);
}

TEST(UrlEncoded, KeepsOnlyTheUnreservedCharacters) {
  EXPECT_EQ(UrlEncoded("aZ09-._~"), "aZ09-._~");
  EXPECT_EQ(UrlEncoded("a+b/c=d e&"), "a%2Bb%2Fc%3Dd%20e%26");
  EXPECT_EQ(UrlEncoded("\xe9\x92\x89"), "%E9%92%89");
}

TEST(DingTalkSignatureQuery, MatchesThePublishedAlgorithm) {
  EXPECT_EQ(DingTalkSignatureQuery(kSecret, 1700000000000),
            "&timestamp=1700000000000&sign=TSZbRFUuvaSQaRKUpF970OPCb2%2FLcQAP3wOvwZIzBZk%3D");
}

TEST(FeishuSignature, MatchesThePublishedAlgorithm) {
  EXPECT_EQ(FeishuSignature(kSecret, 1700000000), "PiO7POLlSx/DM2qf8Dy/XCWeJK3exVnevp5G99LEN2M=");
}

}  // namespace
}  // namespace vq::notify
