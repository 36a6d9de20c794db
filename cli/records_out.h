// Where the records of a list run go, and what an earlier run with the same file already did.
#pragma once

#include <memory>
#include <string>
#include <unordered_set>
#include <utility>

#include "cli/input/answered_records.h"
#include "cli/output_file.h"
#include "cli/progress.h"
#include "cli/record.h"

namespace vq::cli {

class RecordsOut {
 public:
  // Standard output: a CSV header first (after a BOM when it is no terminal).
  RecordsOut(RecordFormat format, Terminal& terminal);
  // `path`: its whole records are kept and the plates recorded as found are TakeAnswered(); a torn
  // last line is cut; a new or empty file gets the BOM and header first. Call Open() next.
  RecordsOut(RecordFormat format, std::string path, Terminal& terminal);

  // Prepares the output; false with `error` set when the file cannot be read, cut or written, or
  // holds something that is not our records (then it is left as it is).
  [[nodiscard]] bool Open(std::string& error);

  // GBK bytes of the whole plates an earlier run recorded as found; handed over once, so that a
  // long run does not keep them.
  [[nodiscard]] std::unordered_set<std::string> TakeAnswered() { return std::move(answered_); }

  // One whole line, one write, with the kernel before it returns; false when it failed.
  bool Write(const Record& record);

 private:
  RecordFormat format_;
  std::string path_;  // empty: standard output
  Terminal& terminal_;
  std::unique_ptr<OutputFile> file_;
  std::unordered_set<std::string> answered_;
};

}  // namespace vq::cli
