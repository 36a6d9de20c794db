/*
 * Collects cell texts into a table where each text is stored once, then writes it as the
 * shared-strings part with its counts.
 */
#include "workbook/write/shared_strings.h"

#include "workbook/write/xml_parts.h"
#include "workbook/write/xml_text.h"

namespace vq::workbook::writing {
namespace {

// Leading or trailing white space, or a line break, is kept only where the text says so.
bool NeedsPreserve(const std::string& text) {
  constexpr std::string_view kSpace = " \t\n\r";
  return !text.empty() && (kSpace.find(text.front()) != std::string_view::npos ||
                           kSpace.find(text.back()) != std::string_view::npos ||
                           text.find_first_of("\t\n\r") != std::string::npos);
}

}  // namespace

std::size_t SharedStrings::Add(const std::string& clean_text) {
  // Counted on every call, new or repeated, so count is the number of cells while uniqueCount is
  // the table's size.
  ++uses_;
  const auto found = index_.find(clean_text);
  if (found != index_.end()) {
    return found->second;
  }
  texts_.push_back(clean_text);
  // The key views the deque's copy, not the caller's string, so it stays valid after Add returns.
  index_.emplace(texts_.back(), texts_.size() - 1);
  return texts_.size() - 1;
}

std::string SharedStrings::Xml() const {
  std::string xml = std::string(kXmlDeclaration) + "<sst xmlns=\"" + std::string(kMainNamespace) +
                    "\" count=\"" + std::to_string(uses_) + "\" uniqueCount=\"" +
                    std::to_string(texts_.size()) + "\">";
  for (const std::string& text : texts_) {
    // By NeedsPreserve, " x", "x\n" or "a\tb" gets xml:space="preserve".
    xml += NeedsPreserve(text) ? "<si><t xml:space=\"preserve\">" : "<si><t>";
    xml += EscapeCellText(text);
    xml += "</t></si>";
  }
  xml += "</sst>";
  return xml;
}

}  // namespace vq::workbook::writing
