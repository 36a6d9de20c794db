#include "web/page_buffer.h"

#include <algorithm>
#include <new>
#include <stdexcept>
#include <utility>

#include "platform/fatal.h"

namespace vq {

bool PageBuffer::Append(std::string_view bytes) noexcept {
  const std::size_t room = limit_ > bytes_.size() ? limit_ - bytes_.size() : 0;
  const std::size_t kept = std::min(room, bytes.size());
  if (kept > 0) {
    const std::size_t needed = bytes_.size() + kept;
    try {
      // Doubling, but never past the bound: the largest page costs the bound, not twice it.
      if (needed > bytes_.capacity()) {
        bytes_.reserve(std::min(limit_, std::max(needed, bytes_.capacity() * 2)));
      }
      bytes_.append(bytes.substr(0, kept));
    } catch (const std::bad_alloc&) {
      FatalOutOfMemory(needed);
    } catch (const std::length_error&) {
      FatalOutOfMemory(needed);
    }
  }
  return kept == bytes.size();
}

}  // namespace vq
