// Reading a whole file named in UTF-8 (the list), and gathering bytes within a limit. Portable
// (std::filesystem takes UTF-8 names on both platforms through char8_t).
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <utility>

namespace vq::list {

struct FileRead {
  enum class State { kRead, kMissing, kFailed, kTooLarge };
  State state = State::kFailed;
  std::string bytes;
  std::string error;  // kFailed: "cannot be opened: " or "cannot be read: " and the system's reason
};

// Gathers the bytes of a stream up to a limit, so that a device that never ends (or a file that
// grows while it is read) cannot take the memory.
class ReadLimited {
 public:
  explicit ReadLimited(std::uint64_t limit) : limit_(limit) {}
  // False, keeping nothing more, when the bytes would pass the limit.
  [[nodiscard]] bool Add(std::string_view chunk);
  [[nodiscard]] FileRead Done() { return {FileRead::State::kRead, std::move(bytes_), {}}; }
  [[nodiscard]] FileRead TooLarge() const;
  [[nodiscard]] static FileRead Failed(std::string error) {
    return {FileRead::State::kFailed, {}, std::move(error)};
  }
  void Reserve(std::uint64_t size);

 private:
  std::uint64_t limit_;
  std::string bytes_;
};

// Blocks; any thread. A file over `limit` bytes is not read (kTooLarge).
[[nodiscard]] FileRead ReadWholeFile(const std::string& path_utf8,
                                     std::uint64_t limit = UINT64_MAX);

// The same from byte `offset` on: what another program appended since an earlier read. A file now
// shorter than `offset` reads as nothing. Blocks; any thread.
[[nodiscard]] FileRead ReadFileFrom(const std::string& path_utf8, std::uint64_t offset,
                                    std::uint64_t limit);

// At most the first `bytes` of a file (kRead, fewer for a shorter file). Blocks; any thread.
[[nodiscard]] FileRead ReadFileHead(const std::string& path_utf8, std::uint64_t bytes);

// What tells cheaply that a file changed: its size and the time it was last written.
struct FileStamp {
  bool exists = false;
  std::uint64_t size = 0;
  std::int64_t written = 0;  // in the file system's own ticks
  friend bool operator==(const FileStamp&, const FileStamp&) = default;
};

// The file's stamp; one that does not exist (or cannot be looked at) when it cannot be had.
// Blocks on the file system only; any thread.
[[nodiscard]] FileStamp StampOf(const std::string& path_utf8);

// Writes `bytes` as the whole of the file `path_utf8`: to a file beside it first, then renamed over
// it, so that the file is either as it was or whole. Empty when done; else why, in the system's
// words, with nothing left beside it. Blocks; any thread.
[[nodiscard]] std::string ReplaceWholeFile(const std::string& path_utf8, std::string_view bytes);

// Appends `bytes` to the file `path_utf8`, made when missing. Empty when done; else that it could
// not be. Blocks; any thread.
[[nodiscard]] std::string AppendToFile(const std::string& path_utf8, std::string_view bytes);

}  // namespace vq::list
