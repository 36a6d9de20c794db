#include <openssl/evp.h>
#include <openssl/hmac.h>

#include "notify/hmac_sha256.h"

namespace vq::notify {

std::optional<Sha256Digest> HmacSha256(std::string_view key, std::string_view message) {
  Sha256Digest digest{};
  unsigned int length = 0;
  // A key of no bytes is still a key: the pointer must not be null for OpenSSL to take it.
  static constexpr unsigned char kNoBytes = 0;
  const auto* key_bytes =
      key.empty() ? &kNoBytes : reinterpret_cast<const unsigned char*>(key.data());
  const auto* message_bytes =
      message.empty() ? &kNoBytes : reinterpret_cast<const unsigned char*>(message.data());
  if (HMAC(EVP_sha256(), key_bytes, static_cast<int>(key.size()), message_bytes, message.size(),
           digest.data(), &length) == nullptr ||
      length != digest.size()) {
    return std::nullopt;
  }
  return digest;
}

}  // namespace vq::notify
