// Where the records of a list run go, and what an earlier run with the same file already did.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "list_engine/input/answered_records.h"
#include "list_engine/output_file.h"
#include "list_engine/record.h"
#include "list_engine/results_file.h"

namespace vq::list {

class RecordsOut {
 public:
  // Writes all of a line to a stream (standard output); false when it could not.
  using StreamWrite = std::function<bool(std::string_view)>;

  // A stream: a CSV header first, after a BOM when `with_bom` (a file or pipe, not a terminal).
  RecordsOut(RecordFormat format, StreamWrite write, bool with_bom);
  // `path`: its whole records are kept and handed over by TakeRecords(); a torn last line is cut;
  // a new or empty file gets the BOM and header first, a CSV of 1.0.0 the header of every column.
  // Call Open() next.
  RecordsOut(RecordFormat format, std::string path);

  // Prepares the output; the problem when the file cannot be read, cut or written, or holds
  // something that is not our records (then it is left as it is).
  [[nodiscard]] std::optional<ResultsFileProblem> Open();

  // What earlier runs recorded (nothing for standard output); handed over once, so that a long
  // run does not keep it twice.
  [[nodiscard]] AnsweredRecords TakeRecords() { return std::move(records_); }

  // One whole line, one write, with the kernel before it returns; false when it failed.
  bool Write(const Record& record);
  // Why the last Write() to the file failed, in the system's words; empty for a stream.
  [[nodiscard]] const std::string& WriteError() const { return write_error_; }

 private:
  RecordFormat format_;
  std::string path_;          // empty: standard output
  StreamWrite stream_write_;  // with an empty path_
  bool with_bom_ = false;
  std::unique_ptr<OutputFile> file_;
  AnsweredRecords records_;
  std::string write_error_;
};

}  // namespace vq::list
