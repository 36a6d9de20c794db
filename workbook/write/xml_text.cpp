/*
 * Prepares text for the workbook's XML in stages. CleanText makes it valid UTF-8 of allowed
 * characters and enforces the length limit in UTF-16 units. EscapeCellText then guards the
 * spreadsheet's own _xHHHH_ escapes, and EscapeXml applies markup escaping last.
 */
#include "workbook/write/xml_text.h"

#include "text/markup_escaped.h"
#include "text/utf8_validity.h"

namespace vq::workbook::writing {
namespace {

bool AllowedInXml(char32_t c) {
  if (c < 0x20) {
    return c == U'\t' || c == U'\n' || c == U'\r';
  }
  return c != 0xFFFE && c != 0xFFFF;
}

std::size_t Utf16Units(char32_t c) {
  // A character above U+FFFF takes a surrogate pair.
  return c > 0xFFFF ? 2 : 1;
}

bool IsHexDigit(char c) {
  return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F');
}

// "_xHHHH_" at `at`: what the spreadsheet would read as one escaped character.
bool StartsEscapeForm(std::string_view text, std::size_t at) {
  constexpr std::size_t kFormLength = 7;
  // The length test comes first, so the indexing never reads past the end.
  if (text.size() - at < kFormLength || text[at] != '_' || text[at + 1] != 'x' ||
      text[at + kFormLength - 1] != '_') {
    return false;
  }
  for (std::size_t i = 2; i < kFormLength - 1; ++i) {
    if (!IsHexDigit(text[at + i])) {
      return false;
    }
  }
  return true;
}

}  // namespace

std::string CleanText(std::string_view text, std::size_t limit) {
  std::string clean;
  clean.reserve(text.size());
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = NextUtf8Char(text, at);
    if (AllowedInXml(step.code_point)) {
      units += Utf16Units(step.code_point);
      // Only kept characters count toward the limit. With limit 3, "ab" plus one emoji reaches 4
      // units, which stops the copy and gives "ab".
      if (units > limit) {
        break;
      }
      if (step.valid) {
        clean.append(text.substr(at, step.length));
      } else {
        clean.append("\xEF\xBF\xBD");  // U+FFFD
      }
    }
    // A dropped character still moves the position past its bytes.
    at += step.length;
  }
  return clean;
}

std::size_t Utf16Length(std::string_view text) {
  std::size_t units = 0;
  for (std::size_t at = 0; at < text.size();) {
    const Utf8Step step = NextUtf8Char(text, at);
    units += Utf16Units(step.code_point);
    at += step.length;
  }
  return units;
}

std::string EscapeXml(std::string_view clean_text) {
  // A CR would be read back as a line feed: as a reference it stays itself.
  const std::string marked_up = MarkupEscaped(clean_text);
  std::string escaped;
  escaped.reserve(marked_up.size());
  for (const char c : marked_up) {
    if (c == '\r') {
      escaped += "&#13;";
    } else {
      escaped += c;
    }
  }
  return escaped;
}

std::string EscapeCellText(std::string_view clean_text) {
  std::string guarded;
  guarded.reserve(clean_text.size());
  for (std::size_t at = 0; at < clean_text.size(); ++at) {
    // "_x0041_" becomes "_x005F_x0041_": only the underscore is replaced and the rest is copied,
    // so the spreadsheet reads it back as "_x0041_".
    if (StartsEscapeForm(clean_text, at)) {
      guarded += "_x005F_";
    } else {
      guarded += clean_text[at];
    }
  }
  return EscapeXml(guarded);
}

}  // namespace vq::workbook::writing
