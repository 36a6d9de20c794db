/*
 * Collects a shared strings part into a list whose positions are the indexes that type "s" cells
 * use. Each <si> is handed to ReadStringItem, which consumes it through its end, so this loop
 * never sees its inner elements.
 */
#include "workbook/read/shared_strings.h"

#include "workbook/read/rich_text.h"
#include "workbook/read/xml_pull.h"

namespace vq::workbook {

Outcome<std::vector<std::string>> ReadSharedStrings(std::string_view xml,
                                                    std::uint64_t count_limit) {
  XmlPull pull(xml);
  std::vector<std::string> strings;
  for (;;) {
    const XmlEvent event = pull.Next();
    if (event == XmlEvent::kDone) return strings;
    if (event == XmlEvent::kError) return WorkbookProblem::kDamaged;
    if (event != XmlEvent::kStart || pull.Name() != "si") continue;
    // The limit is checked before each item is read, so exactly count_limit items are accepted.
    if (strings.size() >= count_limit) return WorkbookProblem::kTooLarge;
    std::string text;
    if (!ReadStringItem(pull, text)) return WorkbookProblem::kDamaged;
    strings.push_back(std::move(text));
  }
}

}  // namespace vq::workbook
