/*
 * Reads a whole file named in UTF-8 and tells a missing file, a folder, an oversized file and a
 * read failure apart.
 */
#include "cli/files.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace vq::cli {

FileRead ReadWholeFile(const std::string& path_utf8, std::uint64_t limit) {
  // Building the path from a u8string makes std::filesystem read the bytes as UTF-8 rather than in
  // the narrow code page.
  const std::filesystem::path path(std::u8string(path_utf8.begin(), path_utf8.end()));
  std::error_code error;
  const auto status = std::filesystem::status(path, error);
  // Tested before error, so a file that does not exist is reported as kMissing rather than
  // kFailed.
  if (status.type() == std::filesystem::file_type::not_found)
    return {FileRead::State::kMissing, {}, {}};
  if (error) return {FileRead::State::kFailed, {}, error.message()};
  if (std::filesystem::is_directory(status)) return {FileRead::State::kFailed, {}, "a folder"};
  const std::uintmax_t size = std::filesystem::file_size(path, error);
  // When the size cannot be found, the limit is not checked here and the file is read anyway.
  if (!error && size > limit) {
    return {FileRead::State::kTooLarge, {}, "larger than " + std::to_string(limit) + " bytes"};
  }
  std::ifstream file(path, std::ios::binary);
  if (!file) return {FileRead::State::kFailed, {}, "cannot be opened"};
  std::string bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
  if (file.bad()) return {FileRead::State::kFailed, {}, "cannot be read"};
  return {FileRead::State::kRead, std::move(bytes), {}};
}

}  // namespace vq::cli
