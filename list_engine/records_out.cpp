#include "list_engine/records_out.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "list_engine/files.h"

namespace vq::list {

RecordsOut::RecordsOut(RecordFormat format, StreamWrite write, bool with_bom)
    : format_(format), stream_write_(std::move(write)), with_bom_(with_bom) {}

RecordsOut::RecordsOut(RecordFormat format, std::string path)
    : format_(format), path_(std::move(path)) {}

bool RecordsOut::Open(std::string& error) {
  const std::string header = HeaderLine(format_);
  if (path_.empty()) {
    if (header.empty()) return true;
    const std::string start = with_bom_ ? std::string(kUtf8Bom) + header : header;
    if (!stream_write_(start)) error = "standard output cannot be written";
    return error.empty();
  }
  std::string existing;
  if (FileRead read = ReadWholeFile(path_); read.state == FileRead::State::kRead) {
    existing = std::move(read.bytes);
  } else if (read.state != FileRead::State::kMissing) {
    error = path_ + ": " + read.error;
    return false;
  }
  AnsweredRecords records = ReadAnsweredRecords(existing, format_);
  // Only an unfinished last line may be cut: a file with whole lines that are not ours is
  // someone else's.
  // intact_bytes never exceeds the file's size, which fits in memory.
  const std::string_view cut =
      std::string_view(existing).substr(static_cast<std::size_t>(records.intact_bytes));
  if (cut.find('\n') != std::string_view::npos) {
    error = path_ + ": holds lines that are not records of this format; choose another --out";
    return false;
  }
  file_ = OutputFile::Open(path_, records.intact_bytes, error);
  if (!file_) {
    error = path_ + ": " + error;
    return false;
  }
  answered_ = std::move(records.answered);
  if (format_ == RecordFormat::kCsv && !records.has_header) {
    // A BOM goes only at the very start of the file: Excel reads it to know the encoding.
    const std::string start = records.intact_bytes == 0 ? std::string(kUtf8Bom) + header : header;
    if (!file_->Append(start)) {
      error = path_ + ": cannot be written";
      return false;
    }
  }
  return true;
}

bool RecordsOut::Write(const Record& record) {
  const std::string line = RecordLine(record, format_);
  if (file_) return file_->Append(line);
  return stream_write_(line);
}

}  // namespace vq::list
