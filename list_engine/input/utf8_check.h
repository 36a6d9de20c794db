// UTF-8 checks for the command line's readers: whether bytes are UTF-8, and a line made safe to
// print. Pure functions, any thread.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

#include "text/utf8_validity.h"

namespace vq::list {

using vq::IsUtf8;
using vq::Utf8CharLength;

// Whether `bytes` holds a byte from 0x80 up.
[[nodiscard]] bool HasNonAscii(std::string_view bytes);

// `bytes` for a message: each byte that does not belong to a valid UTF-8 character, and each
// control character (C0, DEL, C1: a terminal could take them as commands), becomes "?"; past
// `max_bytes` the text is cut before the character that would cross it and "..." added.
[[nodiscard]] std::string Utf8ForMessage(std::string_view bytes, std::size_t max_bytes);

}  // namespace vq::list
