/*
 * Turns the outcome of writing a list's workbook into the window's GBK notice. The workbook's file
 * name and the reader's English detail are both converted first, so each branch only picks which
 * text frames them.
 */
#include "batch_window/export_notice.h"

#include <cstdint>

#include "batch_window/batch_texts.h"
#include "batch_window/list_file.h"
#include "text/gbk_utf8.h"

namespace vq::batch {

Text ExportNotice(const list::ExportOutcome& outcome, const std::string& book_path_utf8) {
  using Kind = list::ExportOutcome::Kind;
  const Text name = Utf8ToGbk(FileNameOf(book_path_utf8));
  const Text reason = Utf8ToGbk(outcome.detail);
  switch (outcome.kind) {
    case Kind::kWritten:
      // Plate and record counts are widened to int64 for the text, so a count that does not fit
      // int still shows whole.
      return ExportedText(name, static_cast<std::int64_t>(outcome.plates),
                          static_cast<std::int64_t>(outcome.records));
    case Kind::kListUnusable:
      // The reader's own words are English; the window says why in its own when it knows.
      return ListNotReadText(outcome.list_problem            ? ProblemReason(*outcome.list_problem)
                             : outcome.detail == "no plates" ? EmptyListText()
                                                             : reason);
    case Kind::kResultsUnusable:
      return ResultsNotReadText(reason);
    case Kind::kCannotWrite:
      return WorkbookNotWrittenText(name, reason);
  }
  // Reached only when `kind` holds a value outside the listed kinds; it falls back to the
  // not-written notice.
  return WorkbookNotWrittenText(name, reason);
}

}  // namespace vq::batch
