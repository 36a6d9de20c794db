/*
 * Carries out --export-xlsx by passing the list path, the records path, the record format and the
 * workbook path to ExportResultsWorkbook, then turns its outcome into one line on standard error
 * and an exit code. Each line reads "path: text", with both parts passed through PrintableInLine.
 * Success names the plate count and the record count; each kind of failure names the file at
 * fault.
 */
#include "cli/export_command.h"

#include <string>

#include "cli/console.h"
#include "cli/exit_codes.h"
#include "cli/messages.h"
#include "list_engine/printable.h"
#include "list_engine/results_workbook.h"

namespace vq::cli {

int RunExport(const Options& options) {
  using Kind = list::ExportOutcome::Kind;
  const list::ExportOutcome outcome =
      list::ExportResultsWorkbook(options.batch, options.out, options.format, options.export_book);
  const auto named = [](const std::string& path, const std::string& what) {
    return list::PrintableInLine(path) + ": " + list::PrintableInLine(what) + "\n";
  };
  switch (outcome.kind) {
    case Kind::kWritten:
      WriteText(Stream::kError,
                named(options.export_book,
                      Counted(static_cast<std::int64_t>(outcome.plates), "plate") + " in 最新, " +
                          Counted(static_cast<std::int64_t>(outcome.records), "record") +
                          " in 全部记录"));
      return kExitAnswered;
    case Kind::kListUnusable:
      // A list problem of a known kind is worded by ProblemText; otherwise the outcome's own
      // detail is shown.
      WriteText(Stream::kError,
                named(options.batch, "no workbook written: " +
                                         (outcome.list_problem ? ProblemText(*outcome.list_problem)
                                                               : outcome.detail)));
      return kExitBadInput;
    case Kind::kResultsUnusable:
      WriteText(Stream::kError, named(options.out, "no workbook written: " + outcome.detail));
      return kExitBadInput;
    case Kind::kCannotWrite:
      WriteText(Stream::kError, named(options.export_book, "cannot be written: " + outcome.detail));
      return kExitBadInput;
  }
  // Reached only for a kind value that the switch does not list.
  return kExitBadInput;
}

}  // namespace vq::cli
