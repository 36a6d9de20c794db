// HMAC-SHA256 from the platform's crypto: OpenSSL's libcrypto on Linux (hmac_sha256_posix.cpp),
// CNG on Windows (hmac_sha256_win32.cpp). Any thread.
#pragma once

#include <array>
#include <optional>
#include <string_view>

namespace vq::notify {

using Sha256Digest = std::array<unsigned char, 32>;

// The MAC of `message` under `key`; nothing when the platform's crypto fails.
[[nodiscard]] std::optional<Sha256Digest> HmacSha256(std::string_view key,
                                                     std::string_view message);

}  // namespace vq::notify
