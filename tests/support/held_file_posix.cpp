/*
 * Locks a file with a non-blocking exclusive flock; Held() is false when opening or locking fails,
 * and closing the descriptor releases the lock.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include "tests/support/held_file.h"

namespace vq::test {

HeldFile::HeldFile(const std::filesystem::path& path) {
  const int file = open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (file < 0) return;
  handle_ = file;
  held_ = flock(file, LOCK_EX | LOCK_NB) == 0;
}

HeldFile::~HeldFile() {
  if (handle_ >= 0) close(static_cast<int>(handle_));
}

}  // namespace vq::test
