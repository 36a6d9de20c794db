// A file held open by the test the way another program holds it: on Windows as Excel holds a
// workbook it opened (others may read, none may write); on POSIX with the exclusive lock our
// own writers take. One implementation per platform.
#pragma once

#include <cstdint>
#include <filesystem>

namespace vq::test {

class HeldFile {
 public:
  explicit HeldFile(const std::filesystem::path& path);  // Held() tells whether it is
  ~HeldFile();
  HeldFile(const HeldFile&) = delete;
  HeldFile& operator=(const HeldFile&) = delete;

  [[nodiscard]] bool Held() const { return held_; }

 private:
  std::intptr_t handle_ = -1;
  bool held_ = false;
};

}  // namespace vq::test
