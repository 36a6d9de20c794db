// What the batch window's own boxes (the bad lines' question, the 定时查询 dialog) share: a window
// class with the system's dialog handling, children in the message font, wrapped text's height,
// and the box placed over its owner.
#pragma once

#include <windows.h>

#include <string>

#include "text/text.h"

namespace vq::batch {

// Space around a box's controls and between them, at 96 DPI.
inline constexpr int kBoxMargin = 10;
inline constexpr int kBoxGap = 8;

// Registers the class `name` once (`atom` keeps it), its windows handled by `procedure` and the
// system's dialog handling (Tab, Enter, Esc). The window's thread.
bool RegisterBoxClass(ATOM& atom, const wchar_t* name, WNDPROC procedure);

// A captioned box of `class_name` owned by `owner`, not yet shown; null when it cannot be made.
[[nodiscard]] HWND CreateBox(const wchar_t* class_name, const Text& title, HWND owner);

// A visible child control of `parent` in `font`, placed later.
HWND BoxChild(HWND parent, const wchar_t* class_name, const std::wstring& text, DWORD style,
              DWORD extended_style, int id, HFONT font);

// The height of `text` in `font` wrapped at `width`.
[[nodiscard]] int WrappedTextHeight(HFONT font, const std::wstring& text, int width);

// Sizes the box for a client area of width by height and centres it over its owner.
void PlaceOverOwner(HWND box, HWND owner, int width, int height);

}  // namespace vq::batch
