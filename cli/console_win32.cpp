/*
 * Windows side of the standard streams. A console handle gets the text converted to UTF-16 and
 * written with WriteConsoleW, so characters outside the console's code page still show; any other
 * handle, such as a file or pipe, gets the UTF-8 bytes through WriteFile. A failure leaves its
 * reason in the thread's last-error value, which WriteProblem maps to words, so WriteProblem must
 * be called before any other API call overwrites that value. Standard input is read in 64 KiB
 * chunks into a ReadLimited bounded by the caller's limit.
 */
#include <windows.h>

#include <string>

#include "cli/console.h"
#include "list_engine/wide_text_win32.h"

namespace vq::cli {

using list::ReadLimited;
using list::WideFromUtf8;
namespace {

HANDLE Handle(Stream stream) {
  return GetStdHandle(stream == Stream::kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE);
}

bool IsConsole(HANDLE handle) {
  DWORD mode = 0;
  // GetConsoleMode succeeds only on a console handle, and that is how a console is told apart from
  // a redirected file or pipe.
  return handle != nullptr && handle != INVALID_HANDLE_VALUE && GetConsoleMode(handle, &mode);
}

}  // namespace

bool IsTerminal(Stream stream) {
  return IsConsole(Handle(stream));
}

bool WriteText(Stream stream, std::string_view utf8) {
  const HANDLE handle = Handle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) {
    // Set by hand so that WriteProblem reports "closed" for a missing standard stream.
    SetLastError(ERROR_INVALID_HANDLE);
    return false;
  }
  if (IsConsole(handle)) {
    // The console shows UTF-16 whatever its code page: Chinese appears as it should.
    std::wstring wide = WideFromUtf8(utf8);
    const wchar_t* rest = wide.data();
    DWORD left = static_cast<DWORD>(wide.size());
    while (left > 0) {
      DWORD written = 0;
      // A write of zero characters counts as a failure, so the loop cannot spin forever.
      if (!WriteConsoleW(handle, rest, left, &written, nullptr) || written == 0) return false;
      rest += written;
      left -= written;
    }
    return true;
  }
  while (!utf8.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(utf8.size());
    if (!WriteFile(handle, utf8.data(), size, &written, nullptr) || written == 0) return false;
    utf8.remove_prefix(written);
  }
  return true;
}

std::string WriteProblem() {
  switch (const DWORD error = GetLastError()) {
    case ERROR_INVALID_HANDLE:
      return "closed";
    case ERROR_DISK_FULL:
    case ERROR_HANDLE_DISK_FULL:
      return "no space left on the disk";
    case ERROR_BROKEN_PIPE:
    case ERROR_NO_DATA:
      return "the reader has gone";
    default:
      return "system error " + std::to_string(error);
  }
}

bool InputIsTerminal() {
  return IsConsole(GetStdHandle(STD_INPUT_HANDLE));
}

std::string_view EndOfInputKeys() {
  return "Ctrl-Z and Enter";
}

FileRead ReadStandardInput(std::uint64_t limit) {
  ReadLimited reading(limit);
  const HANDLE input = GetStdHandle(STD_INPUT_HANDLE);
  if (input == nullptr || input == INVALID_HANDLE_VALUE) return reading.Failed("cannot be read");
  char chunk[65536];
  while (true) {
    DWORD got = 0;
    if (!ReadFile(input, chunk, sizeof chunk, &got, nullptr)) {
      // A pipe whose writer has gone is the end of the input.
      if (GetLastError() == ERROR_BROKEN_PIPE) return reading.Done();
      return reading.Failed("cannot be read");
    }
    if (got == 0) return reading.Done();
    if (!reading.Add({chunk, got})) return reading.TooLarge();
  }
}

}  // namespace vq::cli
