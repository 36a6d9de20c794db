// Reading a whole file named in UTF-8 (the list, an earlier output). Portable (std::filesystem
// takes UTF-8 names on both platforms through char8_t).
#pragma once

#include <cstdint>
#include <string>

namespace vq::cli {

struct FileRead {
  enum class State { kRead, kMissing, kFailed, kTooLarge };
  State state = State::kFailed;
  std::string bytes;
  std::string error;  // with kFailed and kTooLarge, for messages
};

// Blocks; any thread. A file over `limit` bytes is not read (kTooLarge).
[[nodiscard]] FileRead ReadWholeFile(const std::string& path_utf8,
                                     std::uint64_t limit = UINT64_MAX);

}  // namespace vq::cli
