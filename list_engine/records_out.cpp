#include "list_engine/records_out.h"

#include <variant>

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
  const std::string existing = std::move(std::get<OpenedResults>(opened).existing);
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
  if (const FileStatus cutting = file->CutTo(records.intact_bytes); !cutting.Ok()) {
    error = path_ + ": its torn last line cannot be cut: " + cutting.reason;
    return false;
  }
  answered_ = std::move(records.answered);
  if (format_ == RecordFormat::kCsv && !records.has_header) {
    // A BOM goes only at the very start of the file: Excel reads it to know the encoding.
    const std::string start = records.intact_bytes == 0 ? std::string(kUtf8Bom) + header : header;
    if (const FileStatus written = file->Append(start); !written.Ok()) {
      error = path_ + ": cannot be written: " + written.reason;
      return false;
    }
  }
  file_ = std::move(file);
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
