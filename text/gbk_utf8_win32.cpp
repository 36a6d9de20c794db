#include <windows.h>

#include <string>
#include <string_view>

#include "text/gbk_utf8.h"
#include "text/gbk_utf8_units.h"
#include "text/text_storage.h"

namespace vq {
namespace {

constexpr UINT kGbkCodePage = 936;

// Code page 936 maps its user-defined areas to the private use area; those are no characters of
// the code page's own, and glibc's iconv does not define them either: both give "?".
bool IsPrivateUse(wchar_t unit) {
  return unit >= 0xE000 && unit <= 0xF8FF;
}

// One GBK unit (one or two bytes) as UTF-16, or nothing when code page 936 does not define it.
std::wstring GbkUnitToUtf16(std::string_view unit) {
  wchar_t wide[2];
  const int count = MultiByteToWideChar(kGbkCodePage, MB_ERR_INVALID_CHARS, unit.data(),
                                        static_cast<int>(unit.size()), wide, 2);
  if (count <= 0 || (count == 1 && IsPrivateUse(wide[0]))) return {};
  return std::wstring(wide, static_cast<std::size_t>(count));
}

void AppendUtf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else if (code_point < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (code_point >> 18)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

// The code point of one UTF-8 unit (as gbk_units::Utf8UnitLength cuts it), or nothing when the
// unit is not a whole, shortest, valid sequence.
bool DecodeUtf8Unit(std::string_view unit, char32_t& code_point) {
  const auto lead = static_cast<unsigned char>(unit[0]);
  if (lead < 0x80) {
    code_point = lead;
    return true;
  }
  std::size_t length = 0;
  char32_t minimum = 0;
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2, minimum = 0x80, code_point = lead & 0x1F;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3, minimum = 0x800, code_point = lead & 0x0F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4, minimum = 0x10000, code_point = lead & 0x07;
  } else {
    return false;
  }
  if (unit.size() != length) return false;
  for (std::size_t i = 1; i < length; ++i) {
    code_point = (code_point << 6) | (static_cast<unsigned char>(unit[i]) & 0x3F);
  }
  const bool surrogate = code_point >= 0xD800 && code_point <= 0xDFFF;
  return code_point >= minimum && code_point <= 0x10FFFF && !surrogate;
}

// One character as GBK bytes, or nothing when code page 936 cannot hold it.
std::string CodePointToGbk(char32_t code_point) {
  wchar_t wide[2];
  int wide_count = 1;
  if (code_point >= 0x10000) {
    wide[0] = static_cast<wchar_t>(0xD800 + ((code_point - 0x10000) >> 10));
    wide[1] = static_cast<wchar_t>(0xDC00 + ((code_point - 0x10000) & 0x3FF));
    wide_count = 2;
  } else {
    wide[0] = static_cast<wchar_t>(code_point);
  }
  if (wide_count == 1 && IsPrivateUse(wide[0])) return {};
  char bytes[8];
  BOOL used_default = FALSE;
  const int count = WideCharToMultiByte(kGbkCodePage, WC_NO_BEST_FIT_CHARS, wide, wide_count, bytes,
                                        sizeof bytes, nullptr, &used_default);
  if (count <= 0 || used_default) return {};
  return std::string(bytes, static_cast<std::size_t>(count));
}

}  // namespace

// Unit by unit, so that each unit the code page lacks becomes one "?" as with iconv; the zero
// byte of the text's end never reaches the conversion.
std::string GbkToUtf8(const Text& gbk) {
  std::string_view rest = gbk.View();
  std::string output = text_storage::ReserveBytes(rest.size() * 3 + 16);
  while (!rest.empty()) {
    const std::size_t length = gbk_units::GbkUnitLength(rest);
    const std::string_view unit = rest.substr(0, length);
    rest.remove_prefix(length);
    if (static_cast<unsigned char>(unit[0]) < 0x80) {
      output.push_back(unit[0]);
      continue;
    }
    const std::wstring wide = GbkUnitToUtf16(unit);
    if (wide.empty()) {
      output.push_back('?');
      continue;
    }
    char32_t code_point = static_cast<char32_t>(wide[0]);
    if (wide.size() == 2) {  // a surrogate pair
      code_point =
          0x10000 + ((code_point - 0xD800) << 10) + (static_cast<char32_t>(wide[1]) - 0xDC00);
    }
    AppendUtf8(output, code_point);
  }
  return output;
}

Text Utf8ToGbk(std::string_view utf8) {
  // Text ends at a zero byte; so does the input.
  std::string_view rest = utf8.substr(0, utf8.find('\0'));
  std::string output = text_storage::ReserveBytes(rest.size() + 16);
  while (!rest.empty()) {
    const std::size_t length = gbk_units::Utf8UnitLength(rest);
    const std::string_view unit = rest.substr(0, length);
    rest.remove_prefix(length);
    char32_t code_point = 0;
    if (!DecodeUtf8Unit(unit, code_point)) {
      output.push_back('?');
    } else if (code_point < 0x80) {
      output.push_back(static_cast<char>(code_point));
    } else {
      const std::string bytes = CodePointToGbk(code_point);
      output.append(bytes.empty() ? std::string_view("?") : std::string_view(bytes));
    }
  }
  return Text(output);
}

}  // namespace vq
