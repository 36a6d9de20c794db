/*
 * Builds the user-facing texts about list lines, plates and failed queries. Each problem kind or
 * cause maps to one fixed phrase. The line builders join the place, the phrase and the offending
 * text with ": ", pass any outside text through PrintableInLine and end with a newline, so each
 * result can be written as one whole line.
 */
#include "cli/messages.h"

#include <algorithm>

#include "list_engine/printable.h"
#include "text/gbk_utf8.h"

namespace vq::cli {

std::string ProblemText(ListProblem::Kind kind) {
  switch (kind) {
    case ListProblem::Kind::kUnknownProvince:
      return "does not start with one of the 31 province characters";
    case ListProblem::Kind::kNoPlate:
      return "nothing follows the province character";
    case ListProblem::Kind::kNotGbk:
      return "holds a character the query service cannot take (not in GBK)";
    case ListProblem::Kind::kTooLong:
      return "too long for a plate";
    case ListProblem::Kind::kBadQuotes:
      return "the first CSV field has a quote that is not closed, or text after it";
    case ListProblem::Kind::kControlCharacter:
      return "holds a control character";
    case ListProblem::Kind::kUtf16:
      return "the list is UTF-16; save it as UTF-8 or GBK";
    case ListProblem::Kind::kNotPlateCharacter:
      return "holds a character no plate has (only letters, digits and Chinese characters follow "
             "the province)";
    case ListProblem::Kind::kWorkbookEncrypted:
      return "the workbook is protected by a password: save it without one, as .xlsx or .csv";
    case ListProblem::Kind::kWorkbookOldBinary:
      return "an old Excel 97-2003 workbook (.xls): save it as .xlsx or .csv";
    case ListProblem::Kind::kWorkbookTooLarge:
      return "the workbook unpacks to more than 64 MiB: save the plates' sheet alone as .xlsx or "
             ".csv";
    case ListProblem::Kind::kWorkbookDamaged:
      return "the workbook cannot be read (damaged, or not an .xlsx): save it again as .xlsx or "
             ".csv";
  }
  // Reached only for a kind value that the switch does not list; CauseText's last return works the
  // same way.
  return "cannot be used";
}

std::string ProblemLine(const std::string& where, const ListProblem& problem) {
  return list::PrintableInLine(where) + ": " + ProblemText(problem.kind) + ": " +
         list::PrintableInLine(problem.line_utf8) + "\n";
}

std::string UnusualShapeLine(const std::string& where, const ListedPlate& plate) {
  // FullPlate gives GBK bytes, which are converted to UTF-8 before they are made printable.
  return list::PrintableInLine(where) + ": " + list::PrintableInLine(GbkToUtf8(FullPlate(plate))) +
         ": not the usual shape (6 or 7 characters, no I or O), asked anyway\n";
}

std::string LooselyWrittenLine(const std::string& name, const list::PlateList& list) {
  // The first plate marked written_loosely supplies the example; when there is none, the empty
  // string means nothing is said.
  const auto first = std::find_if(list.plates.begin(), list.plates.end(),
                                  [](const ListedPlate& plate) { return plate.written_loosely; });
  if (first == list.plates.end()) return {};
  return name + ": " + Counted(list.written_loosely, "plate") +
         " written with a space, a dash or lower-case letters, read as plates (line " +
         std::to_string(first->line) + " as " +
         list::PrintableInLine(GbkToUtf8(FullPlate(*first))) + ")\n";
}

std::string CauseText(NoAnswerCause cause) {
  switch (cause) {
    case NoAnswerCause::kUnreadablePage:
      return "the query service sent a page that is neither an answer nor its rate-limit page";
    case NoAnswerCause::kCountNotNumber:
      return "the query service's answer holds no count that is a number";
    case NoAnswerCause::kRefused:
      return "the connection was refused (nothing listens at the query service's address)";
    case NoAnswerCause::kNoSuchHost:
      return "the query service's host name is not found";
    case NoAnswerCause::kTimedOut:
      return "the query service did not answer within the time-out";
    case NoAnswerCause::kBrokenExchange:
      return "the connection to the query service broke off";
  }
  return "the query service could not be asked";
}

std::string Counted(std::int64_t count, std::string_view noun) {
  // The noun gets an "s" for any count but 1, so 1 gives "1 plate" while both 0 and 2 get
  // "plates".
  return std::to_string(count) + " " + std::string(noun) + (count == 1 ? "" : "s");
}

}  // namespace vq::cli
