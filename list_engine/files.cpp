/*
 * Reads and writes files named by UTF-8 paths, which PathOf turns into std::filesystem paths
 * through char8_t. ReadFileFrom does the reading for ReadWholeFile: it checks the path's status
 * and size, then streams 64 KiB chunks into a ReadLimited that refuses to grow past the limit and
 * hands its bytes over as the result. ReplaceWholeFile writes a sibling with a .writing suffix and
 * renames it over the target.
 */
#include "list_engine/files.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vq::list {

namespace {

// The C library's words for `error_number`, or `fallback` when it left none.
std::string SystemWords(int error_number, const char* fallback) {
  if (error_number == 0) return fallback;
  return std::generic_category().message(error_number);
}

std::filesystem::path PathOf(const std::string& path_utf8) {
  return {std::u8string(path_utf8.begin(), path_utf8.end())};
}

}  // namespace

FileRead ReadWholeFile(const std::string& path_utf8, std::uint64_t limit) {
  return ReadFileFrom(path_utf8, 0, limit);
}

FileRead ReadFileFrom(const std::string& path_utf8, std::uint64_t offset, std::uint64_t limit) {
  const std::filesystem::path path = PathOf(path_utf8);
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // Tested before `error`, which the failed lookup may also set.
  if (status.type() == std::filesystem::file_type::not_found)
    return {FileRead::State::kMissing, {}, {}};
  if (error) return ReadLimited::Failed("cannot be opened: " + error.message());
  if (std::filesystem::is_directory(status)) {
    return ReadLimited::Failed("cannot be opened: " +
                               std::make_error_code(std::errc::is_a_directory).message());
  }
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // A size is compared only when it is known and not below the offset, so the subtraction cannot
  // wrap; with offset 100, size 5000 and limit 4096, the 4900 bytes left give kTooLarge without
  // opening the file.
  if (!error && size >= offset && size - offset > limit) {
    return {FileRead::State::kTooLarge, {}, "larger than " + std::to_string(limit) + " bytes"};
  }
  // From a nonzero offset, a file no longer than the offset, or one whose size is unknown, reads
  // as nothing new.
  if (offset > 0 && (error || size <= offset)) return {FileRead::State::kRead, {}, {}};
  // Cleared so that a stale value from an earlier call is not reported as this open's reason.
  errno = 0;
  std::ifstream file(path, std::ios::binary);
  // The stream keeps no reason; the C library's open under it leaves one in errno.
  if (!file) return ReadLimited::Failed("cannot be opened: " + SystemWords(errno, "unknown error"));
  if (offset > 0 && !file.seekg(static_cast<std::streamoff>(offset))) {
    return ReadLimited::Failed("cannot be read: " + SystemWords(errno, "input error"));
  }
  // The size is a hint: a device or a pipe has none, a file may grow while it is read.
  ReadLimited reading(limit);
  // Reserve skips sizes above the limit, so a huge reported size allocates nothing up front.
  if (!error) reading.Reserve(size - offset);
  char chunk[65536];
  errno = 0;
  // The last read fails on a short chunk, yet gcount still holds its bytes, so the loop takes them
  // too; it ends when a read brings nothing.
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    if (!reading.Add({chunk, static_cast<std::size_t>(file.gcount())})) return reading.TooLarge();
  }
  // Only bad marks a read error; the eof and fail bits of the final short read are expected.
  if (file.bad())
    return ReadLimited::Failed("cannot be read: " + SystemWords(errno, "input error"));
  return reading.Done();
}

bool ReadLimited::Add(std::string_view chunk) {
  // Written as a subtraction so it cannot overflow; bytes_ never passes limit_, so the difference
  // never wraps.
  if (chunk.size() > limit_ - bytes_.size()) return false;
  bytes_.append(chunk);
  return true;
}

FileRead ReadLimited::TooLarge() const {
  return {FileRead::State::kTooLarge, {}, "larger than " + std::to_string(limit_) + " bytes"};
}

void ReadLimited::Reserve(std::uint64_t size) {
  if (size <= limit_) bytes_.reserve(static_cast<std::size_t>(size));
}

FileRead ReadFileHead(const std::string& path_utf8, std::uint64_t bytes) {
  std::ifstream file(PathOf(path_utf8), std::ios::binary);
  // Any failure to open, not only absence, reads as kMissing.
  if (!file) return {FileRead::State::kMissing, {}, {}};
  std::string head(static_cast<std::size_t>(bytes), '\0');
  file.read(head.data(), static_cast<std::streamsize>(head.size()));
  // gcount trims the zero-filled buffer to what the file held.
  head.resize(static_cast<std::size_t>(file.gcount()));
  return {FileRead::State::kRead, std::move(head), {}};
}

FileStamp StampOf(const std::string& path_utf8) {
  const std::filesystem::path path = PathOf(path_utf8);
  std::error_code error;
  FileStamp stamp;
  stamp.size = std::filesystem::file_size(path, error);
  // Any error gives the default stamp, so a missing file and one that cannot be looked at compare
  // equal.
  if (error) return {};
  const auto written = std::filesystem::last_write_time(path, error);
  if (error) return {};
  stamp.exists = true;
  stamp.written = static_cast<std::int64_t>(written.time_since_epoch().count());
  return stamp;
}

std::string AppendToFile(const std::string& path_utf8, std::string_view bytes) {
  std::ofstream file(PathOf(path_utf8), std::ios::binary | std::ios::app);
  file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  file.close();
  // The stream state after close covers both the write and the final flush.
  return file ? std::string() : path_utf8 + " cannot be written";
}

std::string ReplaceWholeFile(const std::string& path_utf8, std::string_view bytes) {
  namespace fs = std::filesystem;
  const fs::path path = PathOf(path_utf8);
  fs::path beside = path;
  beside += ".writing";
  std::error_code ignored;
  {
    std::ofstream file(beside, std::ios::binary | std::ios::trunc);
    file.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    file.close();
    if (!file) {
      // The sibling is removed, so the target stays untouched and no part is left behind.
      fs::remove(beside, ignored);
      return reinterpret_cast<const char*>(beside.u8string().c_str()) +
             std::string(" cannot be written");
    }
  }
  std::error_code failed;
  // The rename replaces an existing target, so it holds either the old bytes or the whole new
  // ones.
  fs::rename(beside, path, failed);
  if (!failed) return {};
  fs::remove(beside, ignored);
  return failed.message();
}

}  // namespace vq::list
