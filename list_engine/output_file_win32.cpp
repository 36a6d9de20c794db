#include <windows.h>

#include <string_view>
#include <system_error>

#include "list_engine/output_file.h"
#include "list_engine/wide_text_win32.h"

namespace vq::list {
namespace {

HANDLE Handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

// The system's own words for an error, in UTF-8; its number when it has none.
std::string Reason(DWORD error) {
  wchar_t* text = nullptr;
  const DWORD length = FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, error, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring words(text == nullptr ? L"" : std::wstring_view(text, length));
  LocalFree(text);
  // Without the line end and the full stop (or the ideographic one of a Chinese system).
  while (!words.empty() &&
         std::wstring_view(L"\r\n .\u3002").find(words.back()) != std::wstring_view::npos) {
    words.pop_back();
  }
  if (words.empty()) return "Windows error " + std::to_string(error);
  return Utf8FromWide(words);
}

OutputOpenProblem CannotOpen(DWORD error) {
  return {OutputOpenProblem::Kind::kCannotOpen, Reason(error)};
}

}  // namespace

std::variant<std::unique_ptr<OutputFile>, OutputOpenProblem> OutputFile::Open(
    const std::string& path_utf8) {
  const std::wstring path = WideFromUtf8(path_utf8);
  // Opening a folder as a file fails with "access denied", which would mislead.
  const DWORD attributes = GetFileAttributesW(path.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return OutputOpenProblem{OutputOpenProblem::Kind::kCannotOpen,
                             std::make_error_code(std::errc::is_a_directory).message()};
  }
  // Others may read the records as they come, but no second writer may open it.
  const HANDLE file = CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    const DWORD error = GetLastError();
    if (error == ERROR_SHARING_VIOLATION) {
      return OutputOpenProblem{OutputOpenProblem::Kind::kBusy,
                               "busy: another run or program has it open"};
    }
    return CannotOpen(error);
  }
  const DWORD type = GetFileType(file);
  auto owned = std::unique_ptr<OutputFile>(
      new OutputFile(reinterpret_cast<std::intptr_t>(file), type == FILE_TYPE_DISK));
  if (type == FILE_TYPE_UNKNOWN && GetLastError() != NO_ERROR) return CannotOpen(GetLastError());
  return owned;
}

OutputFile::~OutputFile() {
  CloseHandle(Handle(handle_));
}

FileRead OutputFile::ReadBack(std::uint64_t limit) {
  ReadLimited reading(limit);
  if (!regular_) return reading.Done();
  LARGE_INTEGER size{};
  const LARGE_INTEGER start{};
  if (!GetFileSizeEx(Handle(handle_), &size) ||
      !SetFilePointerEx(Handle(handle_), start, nullptr, FILE_BEGIN)) {
    return ReadLimited::Failed(Reason(GetLastError()));
  }
  if (static_cast<std::uint64_t>(size.QuadPart) > limit) return reading.TooLarge();
  // No other writer can open it while it is held, so its size is all there is: reading stops
  // there even for something that calls itself a disk file and never ends.
  auto left = static_cast<std::uint64_t>(size.QuadPart);
  reading.Reserve(left);
  char chunk[65536];
  while (left > 0) {
    DWORD got = 0;
    const auto want = static_cast<DWORD>(left < sizeof chunk ? left : sizeof chunk);
    if (!ReadFile(Handle(handle_), chunk, want, &got, nullptr)) {
      return ReadLimited::Failed(Reason(GetLastError()));
    }
    if (got == 0) break;
    if (!reading.Add({chunk, got})) return reading.TooLarge();
    left -= got;
  }
  return reading.Done();
}

FileStatus OutputFile::CutTo(std::uint64_t keep) {
  if (!regular_) return {};
  LARGE_INTEGER size{};
  LARGE_INTEGER cut{};
  cut.QuadPart = static_cast<LONGLONG>(keep);
  const bool ok = GetFileSizeEx(Handle(handle_), &size) &&
                  (static_cast<std::uint64_t>(size.QuadPart) <= keep ||
                   (SetFilePointerEx(Handle(handle_), cut, nullptr, FILE_BEGIN) &&
                    SetEndOfFile(Handle(handle_))));
  if (!ok) return {Reason(GetLastError())};
  return {};
}

FileStatus OutputFile::Append(std::string_view bytes) {
  // Only this process writes the file: each write starts at its end.
  const LARGE_INTEGER none{};
  if (regular_ && !SetFilePointerEx(Handle(handle_), none, nullptr, FILE_END)) {
    return {Reason(GetLastError())};
  }
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(bytes.size());
    if (!WriteFile(Handle(handle_), bytes.data(), size, &written, nullptr)) {
      return {Reason(GetLastError())};
    }
    if (written == 0) return {"nothing more could be written"};
    bytes.remove_prefix(written);
  }
  return {};
}

}  // namespace vq::list
