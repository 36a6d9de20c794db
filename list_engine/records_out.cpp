#include "list_engine/records_out.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "list_engine/files.h"
#include "list_engine/five_column_upgrade.h"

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
  // A file with a line that is not ours is someone else's: it is left as it is.
  if (records.problem_line != 0) {
    error = path_ + ":" + std::to_string(records.problem_line) + ": " + records.problem +
            "; the file is left as it is (choose another --out, or mend that line)";
    return false;
  }
  if (records.five_columns) {
    if (!UpgradeFiveColumnCsv(path_, existing, error)) {
      error = path_ + ": " + error;
      return false;
    }
    records = ReadAnsweredRecords(existing, format_);
  }
  file_ = OutputFile::Open(path_, records.intact_bytes, error);
  if (!file_) {
    error = path_ + ": " + error;
    return false;
  }
  if (format_ == RecordFormat::kCsv && !records.has_header) {
    // A BOM goes only at the very start of the file: Excel reads it to know the encoding.
    const std::string start = records.intact_bytes == 0 ? std::string(kUtf8Bom) + header : header;
    if (!file_->Append(start)) {
      error = path_ + ": cannot be written";
      return false;
    }
  }
  records_ = std::move(records);
  return true;
}

bool RecordsOut::Write(const Record& record) {
  const std::string line = RecordLine(record, format_);
  if (file_) return file_->Append(line);
  return stream_write_(line);
}

}  // namespace vq::list
