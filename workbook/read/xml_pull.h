// A small pull tokenizer for the XML of a workbook's parts: elements by local name (namespace
// prefixes dropped), their attributes and text with entities decoded, comments, processing
// instructions and the XML declaration skipped, CDATA as text. It keeps a stack of open elements
// no deeper than kXmlDepthLimit and never recurses. Anything it cannot read (bad UTF-8, a bad
// entity, a DOCTYPE, mismatched or unclosed elements) ends in kError, which stays.
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace vq::workbook {

inline constexpr std::size_t kXmlDepthLimit = 256;

enum class XmlEvent { kStart, kEnd, kText, kDone, kError };

class XmlPull {
 public:
  // The document must outlive the tokenizer.
  explicit XmlPull(std::string_view document);

  XmlEvent Next();

  // The local name of the element just started or ended.
  [[nodiscard]] std::string_view Name() const { return name_; }
  // The decoded value of an attribute of the element just started, by local name.
  [[nodiscard]] std::optional<std::string_view> Attribute(std::string_view local_name) const;
  // The decoded text of a kText event.
  [[nodiscard]] std::string_view Text() const { return text_; }
  // How many elements are open (after a kStart it counts the new one).
  [[nodiscard]] std::size_t Depth() const { return open_.size(); }

 private:
  XmlEvent Fail();
  XmlEvent ReadText();
  XmlEvent ReadStartTag();
  XmlEvent ReadEndTag();
  bool SkipPast(std::string_view terminator);
  bool ReadAttributes();

  std::string_view rest_;
  bool failed_ = false;
  bool pending_end_ = false;            // a self-closed element whose end comes next
  std::vector<std::string_view> open_;  // qualified names of the open elements
  std::string_view name_;
  std::string_view text_;
  std::string decoded_;
  std::vector<std::pair<std::string_view, std::string>> attributes_;
  std::size_t attribute_count_ = 0;  // attributes_ beyond this are spare storage
};

// Text with XML's entities and character references decoded, appended to `out`; false when an
// entity is unknown or a reference names no character.
bool AppendXmlDecoded(std::string_view raw, std::string& out);

// A code point as UTF-8, appended to `out`; false for surrogates, zero and beyond U+10FFFF.
bool AppendUtf8(char32_t code_point, std::string& out);

}  // namespace vq::workbook

namespace vq::workbook {

// Reads past the end of the element whose start was just read; false when the XML breaks first.
bool SkipElement(XmlPull& xml);

}  // namespace vq::workbook
