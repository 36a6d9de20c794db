#include "list_engine/records_out.h"

#include <variant>

#include "list_engine/csv_upgrade.h"
#include "list_engine/results_file.h"

namespace vq::list {

RecordsOut::RecordsOut(RecordFormat format, StreamWrite write, bool with_bom)
    : format_(format), stream_write_(std::move(write)), with_bom_(with_bom) {}

RecordsOut::RecordsOut(RecordFormat format, std::string path)
    : format_(format), path_(std::move(path)) {}

std::optional<ResultsFileProblem> RecordsOut::Open() {
  using Kind = ResultsFileProblem::Kind;
  const std::string header = HeaderLine(format_);
  if (path_.empty()) {
    if (header.empty()) return std::nullopt;
    const std::string start = with_bom_ ? std::string(kUtf8Bom) + header : header;
    if (stream_write_(start)) return std::nullopt;
    return ResultsFileProblem{Kind::kCannotWrite, {}, "standard output cannot be written", {}, 0};
  }
  auto opened = OpenResultsFile(path_, format_);
  if (auto* problem = std::get_if<ResultsFileProblem>(&opened)) return std::move(*problem);
  // Kept only once it is ready: a file refused here is let go at once.
  std::unique_ptr<OutputFile> file = std::move(std::get<OpenedResults>(opened).file);
  std::string existing = std::move(std::get<OpenedResults>(opened).existing);
  AnsweredRecords records = ReadAnsweredRecords(existing, format_);
  // A file with a line that is not ours is someone else's: it is left as it is.
  if (records.problem_line != 0) {
    return ResultsFileProblem{
        Kind::kNotOurs,
        path_,
        records.problem + "; the file is left as it is (choose another --out, or mend that line)",
        {},
        records.problem_line};
  }
  if (records.old_header) {
    // The rewrite puts a new file in the old one's place: the held one is let go first (Windows
    // renames over no open file), then the new one is opened, held and read like any other.
    file.reset();
    if (std::string error; !UpgradeEarlierCsv(path_, existing, error)) {
      return ResultsFileProblem{
          Kind::kCannotWrite, path_,
          "a file of an earlier version, whose header cannot be rewritten (" + error + ")", error,
          0};
    }
    return Open();
  }
  if (const FileStatus cutting = file->CutTo(records.intact_bytes); !cutting.Ok()) {
    return ResultsFileProblem{Kind::kCannotWrite, path_,
                              "its torn last line cannot be cut: " + cutting.reason, cutting.reason,
                              0};
  }
  if (format_ == RecordFormat::kCsv && !records.has_header) {
    // A BOM goes only at the very start of the file: Excel reads it to know the encoding.
    const std::string start = records.intact_bytes == 0 ? std::string(kUtf8Bom) + header : header;
    if (const FileStatus written = file->Append(start); !written.Ok()) {
      return ResultsFileProblem{Kind::kCannotWrite, path_, "cannot be written: " + written.reason,
                                written.reason, 0};
    }
  }
  file_ = std::move(file);
  records_ = std::move(records);
  return std::nullopt;
}

bool RecordsOut::Write(const Record& record) {
  const std::string line = RecordLine(record, format_);
  if (!file_) return stream_write_(line);
  FileStatus written = file_->Append(line);
  write_error_ = std::move(written.reason);
  return write_error_.empty();
}

}  // namespace vq::list
