#include "list_engine/files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vq::list {

FileRead ReadWholeFile(const std::string& path_utf8, std::uint64_t limit) {
  const std::filesystem::path path(std::u8string(path_utf8.begin(), path_utf8.end()));
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  if (status.type() == std::filesystem::file_type::not_found)
    return {FileRead::State::kMissing, {}, {}};
  if (error) return {FileRead::State::kFailed, {}, error.message()};
  if (std::filesystem::is_directory(status)) return {FileRead::State::kFailed, {}, "a folder"};
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  if (!error && size > limit) {
    return {FileRead::State::kTooLarge, {}, "larger than " + std::to_string(limit) + " bytes"};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return {FileRead::State::kFailed, {}, "cannot be opened"};
  // The size is a hint: a device or a pipe has none, a file may grow while it is read.
  ReadLimited reading(limit);
  if (!error) reading.Reserve(size);
  char chunk[65536];
  while (file.read(chunk, sizeof chunk) || file.gcount() > 0) {
    if (!reading.Add({chunk, static_cast<std::size_t>(file.gcount())})) return reading.TooLarge();
  }
  if (file.bad()) return ReadLimited::Failed("cannot be read");
  return reading.Done();
}

bool ReadLimited::Add(std::string_view chunk) {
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

}  // namespace vq::list
