#include <windows.h>

#include "list_engine/output_file.h"
#include "list_engine/wide_text_win32.h"

namespace vq::list {
namespace {

HANDLE Handle(std::intptr_t handle) {
  return reinterpret_cast<HANDLE>(handle);
}

std::string LastError() {
  return "Windows error " + std::to_string(GetLastError());
}

}  // namespace

std::unique_ptr<OutputFile> OutputFile::Open(const std::string& path_utf8, std::uint64_t keep,
                                             std::string& error) {
  const HANDLE file =
      CreateFileW(WideFromUtf8(path_utf8).c_str(), GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ,
                  nullptr, OPEN_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  if (file == INVALID_HANDLE_VALUE) {
    error = LastError();
    return nullptr;
  }
  LARGE_INTEGER size{};
  LARGE_INTEGER cut{};
  cut.QuadPart = static_cast<LONGLONG>(keep);
  const bool ok = GetFileSizeEx(file, &size) &&
                  (static_cast<std::uint64_t>(size.QuadPart) <= keep ||
                   (SetFilePointerEx(file, cut, nullptr, FILE_BEGIN) && SetEndOfFile(file)));
  LARGE_INTEGER end{};
  if (!ok || !SetFilePointerEx(file, end, nullptr, FILE_END)) {
    error = LastError();
    CloseHandle(file);
    return nullptr;
  }
  return std::unique_ptr<OutputFile>(new OutputFile(reinterpret_cast<std::intptr_t>(file)));
}

OutputFile::~OutputFile() {
  CloseHandle(Handle(handle_));
}

bool OutputFile::Append(std::string_view bytes) {
  // Only this process writes the file, at its end: the pointer stays there.
  while (!bytes.empty()) {
    DWORD written = 0;
    const DWORD size = static_cast<DWORD>(bytes.size());
    if (!WriteFile(Handle(handle_), bytes.data(), size, &written, nullptr) || written == 0) {
      return false;
    }
    bytes.remove_prefix(written);
  }
  return true;
}

}  // namespace vq::list
