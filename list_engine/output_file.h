// The --out file: opened for appending, its torn tail cut first, each record one write. One
// implementation per platform.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

namespace vq::list {

class OutputFile {
 public:
  // Opens `path_utf8` for appending, creating it when missing; when it is longer than `keep`
  // bytes, everything past `keep` is cut first. Nothing, and `error` set, when it cannot be done.
  [[nodiscard]] static std::unique_ptr<OutputFile> Open(const std::string& path_utf8,
                                                        std::uint64_t keep, std::string& error);
  ~OutputFile();
  OutputFile(const OutputFile&) = delete;
  OutputFile& operator=(const OutputFile&) = delete;

  // Appends all of `bytes` with one system call where the system allows, so a kill leaves either
  // nothing of it or a torn tail that the next run cuts; the bytes are with the kernel when it
  // returns. False when they could not be written. One thread at a time.
  bool Append(std::string_view bytes);

 private:
  explicit OutputFile(std::intptr_t handle) : handle_(handle) {}
  std::intptr_t handle_;  // a descriptor, or a HANDLE
};

}  // namespace vq::list
