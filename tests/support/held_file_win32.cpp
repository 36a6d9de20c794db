#include <windows.h>

#include "tests/support/held_file.h"

namespace vq::test {

HeldFile::HeldFile(const std::filesystem::path& path) {
  // As a spreadsheet opens a file it may save: reading and writing, others only reading.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) return;
  handle_ = reinterpret_cast<std::intptr_t>(file);
  held_ = true;
}

HeldFile::~HeldFile() {
  if (held_) CloseHandle(reinterpret_cast<HANDLE>(handle_));
}

}  // namespace vq::test
