// The file that records go to, held open for the whole run. One implementation per platform.
//
// A regular file is opened for reading and appending and held against a second run (an advisory
// lock on Linux; on Windows a share mode that lets others read but not write); it can be read back
// and cut. Anything else that can take writes (a pipe, a character device such as /dev/null or
// NUL) is only written to: it has nothing to read back, and reading it could wait for ever. Opening
// never waits: a pipe that nothing reads yet is refused at once.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include "list_engine/files.h"

namespace vq::list {

// Why an operation on the file failed, in the system's words ("No space left on device"); empty
// when it succeeded.
struct FileStatus {
  std::string reason;
  [[nodiscard]] bool Ok() const { return reason.empty(); }
};

struct OutputOpenProblem {
  enum class Kind {
    kCannotOpen,  // missing folder, permission, a folder, a pipe nothing reads...
    kBusy,        // another run (on Windows: or program) holds it
    kUnsuitable,  // a block device or socket: not something to write records into
  };
  Kind kind = Kind::kCannotOpen;
  std::string reason;
};

class OutputFile {
 public:
  // Opens `path_utf8`, creating a missing one as a regular file. Never blocks. Any thread.
  [[nodiscard]] static std::variant<std::unique_ptr<OutputFile>, OutputOpenProblem> Open(
      const std::string& path_utf8);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // A regular file, which is locked, read back and cut; otherwise a pipe or a device, only written.
  [[nodiscard]] bool IsRegular() const { return regular_; }

  // A regular file: all it holds, when that is at most `limit` bytes (kTooLarge otherwise, nothing
  // read). A pipe or device: nothing (kRead, no bytes).
  [[nodiscard]] FileRead ReadBack(std::uint64_t limit);

  // A regular file longer than `keep` bytes loses everything after them; others are left alone.
  [[nodiscard]] FileStatus CutTo(std::uint64_t keep);

  // Appends all of `bytes` with one system call where the system allows, so a kill leaves either
  // nothing of it or a torn tail that the next run cuts; the bytes are with the kernel when it
  // returns. One thread at a time.
  [[nodiscard]] FileStatus Append(std::string_view bytes);

 private:
  OutputFile(std::intptr_t handle, bool regular) : handle_(handle), regular_(regular) {}
  std::intptr_t handle_;  // a descriptor, or a HANDLE
  bool regular_;
};

}  // namespace vq::list
