/*
 * Turns GBK text into wide text with CR LF line ends, so "a\nb" and "a\r\nb" both become "a\r\nb".
 */
#include "batch_window/win32/edit_lines.h"

#include "ui/win32/gbk_wide.h"

namespace vq::batch {

std::wstring EditLines(const Text& text) {
  std::wstring shown;
  for (const wchar_t c : WideFromGbk(text)) {
    if (c == L'\r') continue;
    if (c == L'\n') shown += L'\r';
    shown += c;
  }
  return shown;
}

}  // namespace vq::batch
