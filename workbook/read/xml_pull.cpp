/*
 * Tokenizes a part's XML in one forward pass over a string_view. Next inspects the front of the
 * remaining text and dispatches to the start-tag, end-tag or text readers, skipping comments and
 * processing instructions in between. Names and undecoded text are views into the document, while
 * decoded text and attribute values live in buffers the tokenizer reuses, so what Name, Text and
 * Attribute return is only good until a later Next. A stack of qualified names pairs each end tag
 * with its start. Once Fail has run, every later Next returns kError.
 */
#include "workbook/read/xml_pull.h"

#include <algorithm>
#include <charconv>
#include <cstdint>

#include "text/utf8_validity.h"

namespace vq::workbook {

namespace {

constexpr std::string_view kSpace = " \t\r\n";
constexpr std::pair<std::string_view, char> kNamedEntities[] = {
    {"lt", '<'}, {"gt", '>'}, {"amp", '&'}, {"quot", '"'}, {"apos", '\''}};
constexpr std::size_t kLongestReference = 12;  // "&#x0010FFFF;" and the like

// "x:row" gives "row"; a name without a colon comes back whole.
std::string_view LocalName(std::string_view qualified) {
  const std::size_t colon = qualified.rfind(':');
  return colon == std::string_view::npos ? qualified : qualified.substr(colon + 1);
}

bool AppendReference(std::string_view name, std::string& out) {
  for (const auto& [entity, character] : kNamedEntities) {
    if (name == entity) {
      out.push_back(character);
      return true;
    }
  }
  // For numeric references, decimal digits follow "#" and hexadecimal digits follow "#x"
  // (lowercase x only). "&#65;" and "&#x41;" both append "A".
  if (!name.starts_with('#')) return false;
  name.remove_prefix(1);
  int base = 10;
  if (name.starts_with('x')) {
    base = 16;
    name.remove_prefix(1);
  }
  std::uint32_t code_point = 0;
  const char* end = name.data() + name.size();
  const auto [stop, error] = std::from_chars(name.data(), end, code_point, base);
  // stop != end rejects trailing non-digits such as "12a" in decimal. An empty digit run or a
  // value too large for uint32 also fails, and AppendUtf8 then rejects zero, surrogates and
  // anything above U+10FFFF.
  if (name.empty() || error != std::errc() || stop != end) return false;
  return AppendUtf8(code_point, out);
}

}  // namespace

bool AppendUtf8(char32_t code_point, std::string& out) {
  const auto put = [&](std::uint32_t bits) { out.push_back(static_cast<char>(bits)); };
  const std::uint32_t c = code_point;
  if (c == 0 || (c >= 0xD800 && c <= 0xDFFF) || c > 0x10FFFF) return false;
  if (c < 0x80) {
    put(c);
  } else if (c < 0x800) {
    // For U+00E9: 0xC0 | (0xE9 >> 6) = 0xC3, then 0x80 | (0xE9 & 0x3F) = 0xA9.
    put(0xC0 | (c >> 6));
    put(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    put(0xE0 | (c >> 12));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  } else {
    put(0xF0 | (c >> 18));
    put(0x80 | ((c >> 12) & 0x3F));
    put(0x80 | ((c >> 6) & 0x3F));
    put(0x80 | (c & 0x3F));
  }
  return true;
}

bool AppendXmlDecoded(std::string_view raw, std::string& out) {
  for (;;) {
    const std::size_t amp = raw.find('&');
    out.append(raw.substr(0, amp));
    if (amp == std::string_view::npos) return true;
    raw.remove_prefix(amp + 1);
    // The semicolon must appear within the 12 characters after "&". A longer or unterminated
    // reference fails without scanning the rest of the text.
    const std::size_t semicolon = raw.substr(0, kLongestReference).find(';');
    if (semicolon == std::string_view::npos) return false;
    if (!AppendReference(raw.substr(0, semicolon), out)) return false;
    raw.remove_prefix(semicolon + 1);
  }
}

XmlPull::XmlPull(std::string_view document) : rest_(document) {
  // A UTF-8 byte order mark is dropped, and the whole document is validated once here, so later
  // steps need no UTF-8 checks.
  if (rest_.starts_with("\xEF\xBB\xBF")) rest_.remove_prefix(3);
  failed_ = !IsUtf8(rest_);
}

XmlEvent XmlPull::Fail() {
  failed_ = true;
  return XmlEvent::kError;
}

XmlEvent XmlPull::Next() {
  if (failed_) return XmlEvent::kError;
  // ReadStartTag already pushed the self-closed element, so Depth counted it after kStart. Its end
  // is reported here without consuming any input.
  if (pending_end_) {
    pending_end_ = false;
    name_ = LocalName(open_.back());
    open_.pop_back();
    return XmlEvent::kEnd;
  }
  for (;;) {
    // Input that ends with elements still open is an error; kDone requires every start tag to be
    // matched.
    if (rest_.empty()) return open_.empty() ? XmlEvent::kDone : Fail();
    if (rest_.front() != '<') return ReadText();
    if (rest_.starts_with("<!--")) {
      if (!SkipPast("-->")) return Fail();
    } else if (rest_.starts_with("<?")) {
      if (!SkipPast("?>")) return Fail();
    } else if (rest_.starts_with("<![CDATA[")) {
      rest_.remove_prefix(9);
      const std::size_t end = rest_.find("]]>");
      if (end == std::string_view::npos) return Fail();
      text_ = rest_.substr(0, end);
      rest_.remove_prefix(end + 3);
      return XmlEvent::kText;
    } else if (rest_.starts_with("<!")) {
      return Fail();  // a DOCTYPE: no part of a workbook has one
    } else if (rest_.starts_with("</")) {
      return ReadEndTag();
    } else {
      return ReadStartTag();
    }
  }
}

bool XmlPull::SkipPast(std::string_view terminator) {
  const std::size_t end = rest_.find(terminator);
  if (end == std::string_view::npos) return false;
  rest_.remove_prefix(end + terminator.size());
  return true;
}

XmlEvent XmlPull::ReadText() {
  const std::size_t end = rest_.find('<');
  const std::string_view raw = rest_.substr(0, end);
  rest_.remove_prefix(raw.size());
  // Text without "&" is a view into the document. Decoded text goes into decoded_, which the next
  // decoded text overwrites.
  if (raw.find('&') == std::string_view::npos) {
    text_ = raw;
  } else {
    decoded_.clear();
    if (!AppendXmlDecoded(raw, decoded_)) return Fail();
    text_ = decoded_;
  }
  return XmlEvent::kText;
}

XmlEvent XmlPull::ReadStartTag() {
  rest_.remove_prefix(1);
  const std::size_t name_end = rest_.find_first_of(" \t\r\n/>");
  if (name_end == 0 || name_end == std::string_view::npos) return Fail();
  const std::string_view name = rest_.substr(0, name_end);
  rest_.remove_prefix(name_end);
  if (!ReadAttributes()) return Fail();
  if (rest_.starts_with("/>")) {
    pending_end_ = true;
    rest_.remove_prefix(2);
  } else {
    rest_.remove_prefix(1);  // ">"
  }
  if (open_.size() >= kXmlDepthLimit) return Fail();
  open_.push_back(name);
  name_ = LocalName(name);
  return XmlEvent::kStart;
}

// The attributes up to the tag's "/>" or ">", which is left in rest_.
bool XmlPull::ReadAttributes() {
  // Slots beyond attribute_count_ are kept from earlier tags and reused. Each value string is
  // cleared before a new value is decoded into it.
  attribute_count_ = 0;
  for (;;) {
    const std::size_t start = rest_.find_first_not_of(kSpace);
    if (start == std::string_view::npos) return false;
    rest_.remove_prefix(start);
    if (rest_.starts_with("/>") || rest_.starts_with('>')) return true;
    const std::size_t name_end = rest_.find_first_of(" \t\r\n=/>");
    if (name_end == 0 || name_end == std::string_view::npos) return false;
    const std::string_view name = rest_.substr(0, name_end);
    rest_.remove_prefix(name_end);
    // When only spaces remain, find_first_not_of returns npos, and min caps the removal at the
    // size, so everything left is removed.
    rest_.remove_prefix(std::min(rest_.size(), rest_.find_first_not_of(kSpace)));
    if (!rest_.starts_with('=')) return false;
    rest_.remove_prefix(1);
    rest_.remove_prefix(std::min(rest_.size(), rest_.find_first_not_of(kSpace)));
    if (rest_.empty() || (rest_.front() != '"' && rest_.front() != '\'')) return false;
    // The value ends at the next quote of the same kind, so 'a"b' is one value. A raw "<" inside
    // it is an error.
    const std::size_t value_end = rest_.find(rest_.front(), 1);
    if (value_end == std::string_view::npos) return false;
    const std::string_view raw = rest_.substr(1, value_end - 1);
    rest_.remove_prefix(value_end + 1);
    if (raw.find('<') != std::string_view::npos) return false;
    if (attribute_count_ == attributes_.size()) attributes_.emplace_back();
    auto& [stored_name, value] = attributes_[attribute_count_++];
    stored_name = name;
    value.clear();
    if (!AppendXmlDecoded(raw, value)) return false;
  }
}

XmlEvent XmlPull::ReadEndTag() {
  rest_.remove_prefix(2);
  const std::size_t end = rest_.find('>');
  if (end == std::string_view::npos) return Fail();
  std::string_view name = rest_.substr(0, end);
  // Trailing spaces, as in "</row >", are trimmed. The full qualified name, prefix included, must
  // equal the innermost open start tag.
  name = name.substr(0, name.find_last_not_of(kSpace) + 1);
  rest_.remove_prefix(end + 1);
  if (open_.empty() || open_.back() != name) return Fail();
  open_.pop_back();
  name_ = LocalName(name);
  return XmlEvent::kEnd;
}

std::optional<std::string_view> XmlPull::Attribute(std::string_view local_name) const {
  for (std::size_t i = 0; i < attribute_count_; ++i) {
    const auto& [name, value] = attributes_[i];
    // Namespace declarations are skipped, so "xmlns:r" is never taken for an attribute whose local
    // name is "r". The first match in tag order wins.
    if (name == "xmlns" || name.starts_with("xmlns:")) continue;
    if (LocalName(name) == local_name) return std::string_view(value);
  }
  return std::nullopt;
}

}  // namespace vq::workbook

namespace vq::workbook {

bool SkipElement(XmlPull& xml) {
  // Called right after a kStart, so Depth already counts that element, and its end is the first
  // kEnd that leaves Depth below that count. For a self-closed element the pending end comes at
  // once: Depth goes from d to d - 1 and the function returns true.
  const std::size_t depth = xml.Depth();
  for (;;) {
    const XmlEvent event = xml.Next();
    if (event == XmlEvent::kEnd && xml.Depth() < depth) return true;
    if (event == XmlEvent::kDone || event == XmlEvent::kError) return false;
  }
}

}  // namespace vq::workbook
