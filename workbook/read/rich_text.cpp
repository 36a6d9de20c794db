/*
 * Turns the XML of a string item into the text it shows. ReadStringItem gathers the character data
 * of every <t> under the item and skips <rPh> subtrees. DecodeExcelEscapes then replaces each
 * _xHHHH_ escape with its character in UTF-8 and joins escaped surrogate pairs.
 */
#include "workbook/read/rich_text.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace vq::workbook {

namespace {

constexpr std::size_t kEscapeLength = 7;  // "_xHHHH_"

// The UTF-16 unit of an escape at the start of `text`.
std::optional<std::uint16_t> EscapedUnit(std::string_view text) {
  // Exactly four hex digits must stand between "_x" and the closing "_".
  if (text.size() < kEscapeLength || !text.starts_with("_x") || text[6] != '_') return std::nullopt;
  std::uint16_t unit = 0;
  const char* end = text.data() + 6;
  const auto [stop, error] = std::from_chars(text.data() + 2, end, unit, 16);
  if (error != std::errc() || stop != end) return std::nullopt;
  return unit;
}

bool IsHighSurrogate(std::uint16_t unit) {
  return unit >= 0xD800 && unit <= 0xDBFF;
}
bool IsLowSurrogate(std::uint16_t unit) {
  return unit >= 0xDC00 && unit <= 0xDFFF;
}

}  // namespace

std::string DecodeExcelEscapes(std::string_view text) {
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const std::optional<std::uint16_t> unit = EscapedUnit(text);
    if (!unit) {
      out.push_back(text.front());
      text.remove_prefix(1);
      continue;
    }
    std::size_t used = kEscapeLength;
    char32_t code_point = *unit;
    if (IsHighSurrogate(*unit)) {
      const std::optional<std::uint16_t> low = EscapedUnit(text.substr(kEscapeLength));
      if (low && IsLowSurrogate(*low)) {
        // For example, _xD83D__xDE00_ gives 0x10000 + (0x3D << 10) + 0x200 = 0x1F600.
        code_point = 0x10000 + ((code_point - 0xD800) << 10) + (*low - 0xDC00u);
        used += kEscapeLength;
      }
    }
    if (AppendUtf8(code_point, out)) {
      // Consuming the whole escape matters: "_x005F_x000D_" decodes to "_" and then leaves
      // "x000D_" as written, because the first escape took the underscore that would have started
      // the second.
      text.remove_prefix(used);
    } else {
      // When AppendUtf8 refuses the code point, only the underscore is copied; the rest of the
      // escape no longer parses and is copied as written.
      out.push_back(text.front());
      text.remove_prefix(1);
    }
  }
  return out;
}

bool ReadStringItem(XmlPull& xml, std::string& out) {
  // Each end event's Depth is compared with this one; the item ends at the first end whose Depth
  // drops below it.
  const std::size_t depth = xml.Depth();
  std::string raw;
  bool in_text = false;
  for (;;) {
    switch (xml.Next()) {
      case XmlEvent::kStart:
        if (xml.Name() == "rPh") {
          if (!SkipElement(xml)) return false;
        } else {
          // Any other start, such as <r> or <rPr>, turns text collection off until a <t> opens.
          in_text = xml.Name() == "t";
        }
        break;
      case XmlEvent::kText:
        if (in_text) raw.append(xml.Text());
        break;
      case XmlEvent::kEnd:
        if (xml.Depth() < depth) {
          // Decoding once, on the joined text, lets an escape that is split across text events
          // still decode.
          out = DecodeExcelEscapes(raw);
          return true;
        }
        in_text = false;
        break;
      case XmlEvent::kDone:
      case XmlEvent::kError:
        return false;
    }
  }
}

}  // namespace vq::workbook
