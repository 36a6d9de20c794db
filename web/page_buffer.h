// The bytes of one answer as they arrive, kept up to a bound that no real page reaches.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

namespace vq {

// Real answer pages are a few kilobytes; an answer longer than this is cut here, and what came
// before the cut is the page, as with a connection that ends early.
inline constexpr std::size_t kPageByteLimit = std::size_t{1} << 20;

// Owned by one exchange, used by its thread only. Nothing here throws, so it may be called from a
// C callback: running out of memory is the fatal error naming the byte count.
class PageBuffer {
 public:
  explicit PageBuffer(std::size_t limit = kPageByteLimit) : limit_(limit) {}

  // Keeps as much of `bytes` as fits under the bound; false when some of it did not fit.
  bool Append(std::string_view bytes) noexcept;

  [[nodiscard]] bool Full() const { return bytes_.size() >= limit_; }
  [[nodiscard]] std::size_t Size() const { return bytes_.size(); }
  void Clear() noexcept { bytes_.clear(); }

  // Hands the bytes over without copying them; the buffer is empty afterwards.
  [[nodiscard]] std::string Take() noexcept { return std::exchange(bytes_, std::string()); }

 private:
  std::size_t limit_;
  std::string bytes_;
};

}  // namespace vq
