/*
 * Computes HMAC-SHA256 through CNG. An HMAC provider is opened, a hash keyed with `key` is created
 * from it, the message is fed in and the 32-byte digest is finished. Each handle is closed by its
 * unique_ptr on every return path.
 */
#include <windows.h>
// After windows.h, which bcrypt.h needs.
#include <bcrypt.h>

#include <memory>
#include <string>

#include "notify/hmac_sha256.h"

namespace vq::notify {
namespace {

struct AlgorithmClose {
  void operator()(void* handle) const { BCryptCloseAlgorithmProvider(handle, 0); }
};
struct HashDestroy {
  void operator()(void* handle) const { BCryptDestroyHash(handle); }
};
using Algorithm = std::unique_ptr<void, AlgorithmClose>;
using Hash = std::unique_ptr<void, HashDestroy>;

// A negative NTSTATUS is a failure; zero and positive values count as success.
bool Succeeded(NTSTATUS status) {
  return status >= 0;
}

// CNG takes non-const byte pointers for input it only reads.
PUCHAR Bytes(std::string_view text) {
  return reinterpret_cast<PUCHAR>(const_cast<char*>(text.data()));
}

}  // namespace

std::optional<Sha256Digest> HmacSha256(std::string_view key, std::string_view message) {
  BCRYPT_ALG_HANDLE opened = nullptr;
  if (!Succeeded(BCryptOpenAlgorithmProvider(&opened, BCRYPT_SHA256_ALGORITHM, nullptr,
                                             BCRYPT_ALG_HANDLE_HMAC_FLAG))) {
    return std::nullopt;
  }
  const Algorithm algorithm(opened);
  BCRYPT_HASH_HANDLE created = nullptr;
  // CNG keeps the hash object itself when given no buffer for it.
  if (!Succeeded(BCryptCreateHash(algorithm.get(), &created, nullptr, 0, Bytes(key),
                                  static_cast<ULONG>(key.size()), 0))) {
    return std::nullopt;
  }
  // Declared after `algorithm`, so the hash is destroyed before its provider is closed.
  const Hash hash(created);
  Sha256Digest digest{};
  // An empty message feeds nothing, and finishing at once gives the MAC of the empty message.
  if (!message.empty() && !Succeeded(BCryptHashData(hash.get(), Bytes(message),
                                                    static_cast<ULONG>(message.size()), 0))) {
    return std::nullopt;
  }
  if (!Succeeded(
          BCryptFinishHash(hash.get(), digest.data(), static_cast<ULONG>(digest.size()), 0))) {
    return std::nullopt;
  }
  return digest;
}

}  // namespace vq::notify
