/*
 * Opens the records file on POSIX by checking the path with stat first. A folder, block device or
 * socket is refused in plain words, and open() gets flags that fit a regular file or a writable
 * pipe or device. After open, fstat confirms the kind has not changed, non-blocking mode is
 * cleared, and a regular file takes an exclusive flock that does not wait. The descriptor stays in
 * handle_ until the destructor closes it.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "list_engine/output_file.h"

namespace vq::list {
namespace {

std::string Reason(int error_number) {
  return std::strerror(error_number);
}

OutputOpenProblem CannotOpen(int error_number) {
  if (error_number == ENXIO) {
    // What open() says of a pipe without a reader (and of a socket): words a user can act on.
    return {OutputOpenProblem::Kind::kCannotOpen,
            "a pipe that nothing reads (start its reader first)"};
  }
  return {OutputOpenProblem::Kind::kCannotOpen, Reason(error_number)};
}

// The flags for what `path` is now; O_NONBLOCK so that no open waits for a pipe's reader.
int OpenFlags(const struct stat& status, bool exists) {
  constexpr int kAlways = O_CLOEXEC | O_NOCTTY | O_NONBLOCK;
  // An existing pipe or character device is opened write-only, with no create and no append, since
  // nothing is read back from it.
  if (exists && !S_ISREG(status.st_mode)) return O_WRONLY | kAlways;
  // O_APPEND puts every write() at the file's current end, so Append never seeks; O_CREAT makes a
  // missing path a regular file.
  return O_RDWR | O_CREAT | O_APPEND | kAlways;
}

}  // namespace

std::variant<std::unique_ptr<OutputFile>, OutputOpenProblem> OutputFile::Open(
    const std::string& path_utf8) {
  struct stat before {};
  const bool exists = stat(path_utf8.c_str(), &before) == 0;
  // A stat failure other than a missing path, such as permission, is reported in the system's
  // words.
  if (!exists && errno != ENOENT) return CannotOpen(errno);
  if (exists && S_ISDIR(before.st_mode)) return CannotOpen(EISDIR);
  if (exists && (S_ISBLK(before.st_mode) || S_ISSOCK(before.st_mode))) {
    return OutputOpenProblem{OutputOpenProblem::Kind::kUnsuitable,
                             "not a file, a pipe or a character device"};
  }
  const int file = open(path_utf8.c_str(), OpenFlags(before, exists), 0644);
  if (file < 0) return CannotOpen(errno);
  // Owned from here, so each early return below closes the descriptor.
  auto owned = std::unique_ptr<OutputFile>(new OutputFile(file, false));
  struct stat status {};
  if (fstat(file, &status) != 0) return CannotOpen(errno);
  owned->regular_ = S_ISREG(status.st_mode);
  // The kind open() reached must match what stat saw; a missing path must now be a regular file,
  // since O_CREAT made one.
  if (owned->regular_ != (!exists || S_ISREG(before.st_mode))) {
    return OutputOpenProblem{OutputOpenProblem::Kind::kCannotOpen, "changed while being opened"};
  }
  // Writes to a pipe or device wait for room like any other program's.
  const int flags = fcntl(file, F_GETFL);
  if (flags < 0 || fcntl(file, F_SETFL, flags & ~O_NONBLOCK) != 0) return CannotOpen(errno);
  // LOCK_NB makes a second run's attempt fail at once as busy, instead of waiting for the lock.
  if (owned->regular_ && flock(file, LOCK_EX | LOCK_NB) != 0) {
    if (errno == EWOULDBLOCK) {
      return OutputOpenProblem{OutputOpenProblem::Kind::kBusy,
                               "busy: another run is writing its records there"};
    }
    return CannotOpen(errno);
  }
  return owned;
}

OutputFile::~OutputFile() {
  close(static_cast<int>(handle_));  // the lock goes with the descriptor
}

FileRead OutputFile::ReadBack(std::uint64_t limit) {
  ReadLimited reading(limit);
  if (!regular_) return reading.Done();
  const int file = static_cast<int>(handle_);
  struct stat status {};
  if (fstat(file, &status) != 0) return ReadLimited::Failed(Reason(errno));
  if (static_cast<std::uint64_t>(status.st_size) > limit) return reading.TooLarge();
  reading.Reserve(static_cast<std::uint64_t>(status.st_size));
  char chunk[65536];
  for (off_t at = 0;;) {
    const ssize_t got = pread(file, chunk, sizeof chunk, at);
    // A signal that interrupts pread only repeats the read at the same offset.
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadLimited::Failed(Reason(errno));
    if (got == 0) return reading.Done();
    // The loop reads until pread returns 0, not until the size from fstat, so bytes added
    // meanwhile are read too and Add may refuse them.
    if (!reading.Add({chunk, static_cast<std::size_t>(got)})) return reading.TooLarge();
    at += got;
  }
}

FileStatus OutputFile::CutTo(std::uint64_t keep) {
  const int file = static_cast<int>(handle_);
  struct stat status {};
  if (!regular_) return {};
  if (fstat(file, &status) != 0) return {Reason(errno)};
  if (static_cast<std::uint64_t>(status.st_size) <= keep) return {};
  if (ftruncate(file, static_cast<off_t>(keep)) != 0) return {Reason(errno)};
  return {};
}

FileStatus OutputFile::Append(std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = write(static_cast<int>(handle_), bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written < 0) return {Reason(errno)};
    // A write that takes no bytes would loop for ever; it ends the append with an error instead.
    if (written == 0) return {"nothing more could be written"};
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return {};
}

}  // namespace vq::list
