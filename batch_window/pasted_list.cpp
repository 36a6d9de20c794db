/*
 * Keeps the text before the first tab of each pasted line and joins the kept fields with CR LF.
 * The first non-blank field is dropped only when the plate reader rejects it, as a heading.
 */
#include "batch_window/pasted_list.h"

#include <variant>

#include "list_engine/input/plate_list.h"

namespace vq::batch {

std::string ListFromPasted(std::string_view pasted_utf8) {
  std::string list;
  bool first = true;
  while (!pasted_utf8.empty()) {
    const std::size_t end = pasted_utf8.find('\n');
    std::string_view line = pasted_utf8.substr(0, end);
    // With no newline left, the whole rest is taken and the loop ends after this line.
    pasted_utf8.remove_prefix(end == std::string_view::npos ? pasted_utf8.size() : end + 1);
    while (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    const std::string_view field = line.substr(0, line.find('\t'));
    // Blank lines before the first are no heading.
    if (first && field.find_first_not_of(' ') != std::string_view::npos) {
      first = false;
      // `continue` skips the append, so only the rejected heading goes. A first field that reads
      // as a plate stays.
      if (std::holds_alternative<list::ListProblem>(list::ReadPlateArgument(field))) continue;
    }
    list.append(field);
    list.append("\r\n");
  }
  return list;
}

}  // namespace vq::batch
