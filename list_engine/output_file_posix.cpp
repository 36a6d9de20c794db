#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "list_engine/output_file.h"

namespace vq::list {

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path_utf8, std::uint64_t keep,
                                             std::string& error) {
  const int file = open(path_utf8.c_str(), O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0644);
  struct stat status {};
  if (file < 0 || fstat(file, &status) != 0 ||
      (static_cast<std::uint64_t>(status.st_size) > keep &&
       ftruncate(file, static_cast<off_t>(keep)) != 0)) {
    error = std::strerror(errno);
    if (file >= 0) close(file);
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(file));
}

OutputFile::~OutputFile() {
  close(static_cast<int>(handle_));
}

bool OutputFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(static_cast<int>(handle_), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace vq::list
