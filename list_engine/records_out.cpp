#include "list_engine/records_out.h"

#include <variant>

#include "list_engine/five_column_upgrade.h"
#include "list_engine/results_file.h"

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
  auto opened = OpenResultsFile(path_, format_);
  if (const auto* problem = std::get_if<ResultsFileProblem>(&opened)) {
    error = problem->Line();
    return false;
  }
  // Kept only once it is ready: a file refused here is let go at once.
  std::unique_ptr<OutputFile> file = std::move(std::get<OpenedResults>(opened).file);
  std::string existing = std::move(std::get<OpenedResults>(opened).existing);
  AnsweredRecords records = ReadAnsweredRecords(existing, format_);
  // A file with a line that is not ours is someone else's: it is left as it is.
  if (records.problem_line != 0) {
    error = path_ + ":" + std::to_string(records.problem_line) + ": " + records.problem +
            "; the file is left as it is (choose another --out, or mend that line)";
    return false;
  }
  if (records.five_columns) {
    // The rewrite puts a new file in the old one's place: the held one is let go first (Windows
    // renames over no open file), then the new one is opened, held and read like any other.
    file.reset();
    if (!UpgradeFiveColumnCsv(path_, existing, error)) {
      error = path_ + ": " + error;
      return false;
    }
    return Open(error);
  }
  if (const FileStatus cutting = file->CutTo(records.intact_bytes); !cutting.Ok()) {
    error = path_ + ": its torn last line cannot be cut: " + cutting.reason;
    return false;
  }
  if (format_ == RecordFormat::kCsv && !records.has_header) {
    // A BOM goes only at the very start of the file: Excel reads it to know the encoding.
    const std::string start = records.intact_bytes == 0 ? std::string(kUtf8Bom) + header : header;
    if (const FileStatus written = file->Append(start); !written.Ok()) {
      error = path_ + ": cannot be written: " + written.reason;
      return false;
    }
  }
  file_ = std::move(file);
  records_ = std::move(records);
  return true;
}

bool RecordsOut::Write(const Record& record) {
  const std::string line = RecordLine(record, format_);
  if (!file_) return stream_write_(line);
  FileStatus written = file_->Append(line);
  write_error_ = std::move(written.reason);
  return write_error_.empty();
}

}  // namespace vq::list
