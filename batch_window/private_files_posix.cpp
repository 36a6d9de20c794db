/*
 * The POSIX side of the private settings. The folder comes from XDG_CONFIG_HOME, else HOME. A file
 * is written to a per-process temporary beside its target with mode 0600, synced, then renamed
 * over the target. Secrets pass through unchanged, the file's mode being their guard.
 */
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <system_error>

#include "batch_window/private_files.h"

namespace vq::batch {
namespace {

namespace fs = std::filesystem;

std::string SystemSaid(const fs::path& path) {
  return path.string() + ": " + std::generic_category().message(errno);
}

bool WriteWhole(int descriptor, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(descriptor, bytes.data(), bytes.size());
    // An interrupted write is retried. A zero-byte write counts as failure, so the loop cannot
    // spin.
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

}  // namespace

fs::path UserSettingsFolder() {
  const char* config = std::getenv("XDG_CONFIG_HOME");
  // A relative XDG_CONFIG_HOME is ignored and HOME is used instead.
  if (config != nullptr && fs::path(config).is_absolute()) {
    return fs::path(config) / "violation-query";
  }
  const char* home = std::getenv("HOME");
  if (home == nullptr || *home == '\0') return {};
  return fs::path(home) / ".config" / "violation-query";
}

std::optional<std::string> WritePrivateFile(const fs::path& path, std::string_view bytes) {
  const fs::path folder = path.parent_path();
  std::error_code error;
  // Only the folder's parents are made here, with errors ignored. The folder itself is made by
  // mkdir so it gets 0700. A folder that already exists is used as it is.
  fs::create_directories(folder.parent_path(), error);
  if (::mkdir(folder.c_str(), 0700) != 0 && errno != EEXIST) return SystemSaid(folder);
  const fs::path temporary =
      folder / ("." + path.filename().string() + "." + std::to_string(::getpid()) + ".new");
  ::unlink(temporary.c_str());  // a crashed write's leftover
  // Never readable by others, not even for a moment: the mode is given as it is made.
  const int descriptor =
      ::open(temporary.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
  if (descriptor < 0) return SystemSaid(temporary);
  // fchmod sets exactly 0600, because open's mode is reduced by the umask.
  bool written =
      ::fchmod(descriptor, 0600) == 0 && WriteWhole(descriptor, bytes) && ::fsync(descriptor) == 0;
  std::optional<std::string> problem;
  if (!written) problem = SystemSaid(temporary);
  // A close failure is reported only when nothing failed before it.
  if (::close(descriptor) != 0 && !problem) problem = SystemSaid(temporary);
  if (!problem && ::rename(temporary.c_str(), path.c_str()) != 0) problem = SystemSaid(path);
  // On any failure the temporary is removed and `path` is left as it was.
  if (problem) ::unlink(temporary.c_str());
  return problem;
}

std::optional<std::string> SealSecret(std::string_view secret) {
  return std::string(secret);
}

std::optional<std::string> UnsealSecret(std::string_view sealed) {
  return std::string(sealed);
}

}  // namespace vq::batch
