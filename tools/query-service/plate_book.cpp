/*
 * Reads the data file into a map keyed by province and upper-cased plate. Load reads the file with
 * ReadDataFile, then parses it line by line with ParseAnswer, giving up at the first malformed
 * line. Find builds the same key, so a lookup matches whatever letter case the file used.
 */
#include "plate_book.h"

#include <charconv>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace query_service {
namespace {

// Parses an answer word: one of the two test words, or else a whole non-negative decimal count. A
// word such as "3x" or "-1", or a count beyond the 64-bit range, gives nothing.
std::optional<PlateAnswer> ParseAnswer(const std::string& word) {
  if (word == "rate-limit") return PlateAnswer{PlateAnswer::Kind::kRateLimit, 0};
  if (word == "no-count") return PlateAnswer{PlateAnswer::Kind::kNoCount, 0};
  PlateAnswer answer;
  const char* end = word.data() + word.size();
  const auto [stop, error] = std::from_chars(word.data(), end, answer.count);
  if (error != std::errc() || stop != end || answer.count < 0) return std::nullopt;
  return answer;
}

// The file's text without a leading UTF-8 byte order mark. Only a regular file is opened (a FIFO
// would block the start, a device such as /dev/zero never ends), and only up to the size limit.
std::optional<std::string> ReadDataFile(const std::string& path, std::string& error) {
  std::error_code status_error;
  const auto status = std::filesystem::status(path, status_error);
  if (status_error || !std::filesystem::exists(status)) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  if (!std::filesystem::is_regular_file(status)) {
    error = path + ": not a regular file";
    return std::nullopt;
  }
  std::ifstream file(path, std::ios::binary);
  // The buffer is one byte past the limit, so a file that fills it is known to be too large
  // without reading the rest.
  std::string contents(kDataFileByteLimit + 1, '\0');
  file.read(contents.data(), static_cast<std::streamsize>(contents.size()));
  // A short read sets failbit together with eofbit, which is the normal case for a file under the
  // limit. Only badbit, or a failure without end of file, is an error.
  if (file.bad() || (!file && !file.eof())) {
    error = "cannot read " + path;
    return std::nullopt;
  }
  contents.resize(static_cast<std::size_t>(file.gcount()));
  if (contents.size() > kDataFileByteLimit) {
    error = path + ": larger than " + std::to_string(kDataFileByteLimit) + " bytes";
    return std::nullopt;
  }
  // The mark is removed after the size check, so its three bytes count toward the limit.
  if (contents.starts_with("\xEF\xBB\xBF")) contents.erase(0, 3);
  return contents;
}

std::string Key(const std::string& province, const std::string& plate) {
  // Only the plate is upper-cased; the province is compared byte for byte. For example, ("京",
  // "a12345") gives "京 A12345".
  return province + " " + AsciiUpper(plate);
}

}  // namespace

std::string AsciiUpper(std::string text) {
  for (char& c : text) {
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
  }
  return text;
}

std::optional<PlateBook> PlateBook::Load(const std::string& path, std::string& error) {
  const std::optional<std::string> contents = ReadDataFile(path, error);
  if (!contents) return std::nullopt;
  PlateBook book;
  std::istringstream lines(*contents);
  std::string line;
  // The number counts every line, blank and comment lines included, so an error names the file's
  // own line number.
  for (int number = 1; std::getline(lines, line); ++number) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    std::istringstream words(line);
    std::string province, plate, answer_word, extra;
    // A line with no word, or whose first word starts with #, is skipped.
    if (!(words >> province) || province.starts_with("#")) continue;
    std::optional<PlateAnswer> answer;
    // Exactly three words are needed: a missing word or a fourth one (e.g. "京 A1 3 x") leaves the
    // answer empty and fails the load.
    if (words >> plate >> answer_word && !(words >> extra)) answer = ParseAnswer(answer_word);
    if (!answer) {
      error = path + ":" + std::to_string(number) + ": expected \"province plate answer\"";
      return std::nullopt;
    }
    // A plate given twice keeps the answer from its last line.
    book.answers_[Key(province, plate)] = *answer;
  }
  if (book.answers_.empty()) {
    error = path + ": holds no plates";
    return std::nullopt;
  }
  return book;
}

PlateAnswer PlateBook::Find(const std::string& province, const std::string& plate) const {
  const auto found = answers_.find(Key(province, plate));
  // The default answer is kind kCount with a count of 0.
  return found != answers_.end() ? found->second : PlateAnswer{};
}

}  // namespace query_service
