/*
 * POSIX side of the standard streams: output goes to descriptors 1 and 2 with write, retried on
 * EINTR and continued after partial writes. WriteProblem turns the errno left by a failed call
 * into words, so it must run before anything else changes errno. Standard input is read in 64 KiB
 * chunks into a ReadLimited bounded by the caller's limit.
 */
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "cli/console.h"

namespace vq::cli {

using list::ReadLimited;
namespace {

int Descriptor(Stream stream) {
  return stream == Stream::kOutput ? STDOUT_FILENO : STDERR_FILENO;
}

}  // namespace

bool IsTerminal(Stream stream) {
  return isatty(Descriptor(stream)) == 1;
}

bool WriteText(Stream stream, std::string_view utf8) {
  while (!utf8.empty()) {
    const ssize_t written = write(Descriptor(stream), utf8.data(), utf8.size());
    if (written < 0 && errno == EINTR) continue;
    // A write of zero bytes counts as a failure, so the loop cannot spin forever on a stream that
    // takes nothing.
    if (written <= 0) return false;
    utf8.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

std::string WriteProblem() {
  switch (errno) {
    case EBADF:
      return "closed";
    case ENOSPC:
      return "no space left on the device";
    case EPIPE:
      return "the reader has gone";
    default:
      return std::strerror(errno);
  }
}

bool InputIsTerminal() {
  return isatty(STDIN_FILENO) == 1;
}

std::string_view EndOfInputKeys() {
  return "Ctrl-D";
}

FileRead ReadStandardInput(std::uint64_t limit) {
  ReadLimited reading(limit);
  char chunk[65536];
  while (true) {
    const ssize_t got = read(STDIN_FILENO, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got < 0) return ReadLimited::Failed(std::string("cannot be read: ") + std::strerror(errno));
    if (got == 0) return reading.Done();
    if (!reading.Add({chunk, static_cast<std::size_t>(got)})) return reading.TooLarge();
  }
}

}  // namespace vq::cli
