// The process's standard streams. One implementation per platform: a terminal gets text in its
// own encoding (UTF-8 on Linux; on Windows the console's characters through WriteConsoleW), a file
// or pipe gets the UTF-8 bytes as they are.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "list_engine/files.h"

namespace vq::cli {

using list::FileRead;

enum class Stream { kOutput, kError };

// Whether the stream is a terminal (a console on Windows). Any thread.
[[nodiscard]] bool IsTerminal(Stream stream);

// Writes all of `utf8`, with one system call where the system allows; false when it could not.
// Blocks while the reader is slow. Any thread; callers keep their lines from interleaving.
bool WriteText(Stream stream, std::string_view utf8);

// Why the last WriteText on this thread failed, in words for a message ("no space left on the
// device", "closed"). Call right after the failure.
[[nodiscard]] std::string WriteProblem();

// Whether standard input is a terminal, and the keys that end the input typed on it.
[[nodiscard]] bool InputIsTerminal();
[[nodiscard]] std::string_view EndOfInputKeys();

// Everything on standard input, as bytes, up to `limit`: more than that is kTooLarge, and the rest
// is not read. Blocks.
[[nodiscard]] FileRead ReadStandardInput(std::uint64_t limit);

}  // namespace vq::cli
