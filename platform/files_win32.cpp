/*
 * Windows file operations through the ANSI calls: paths pass as the CStr() of a Text, the run
 * directory is worked out once from the executable's own path, and each handle goes to an owner or
 * is closed explicitly where the close's result counts.
 */
#include <windows.h>

#include <string>

#include "platform/files.h"
#include "platform/handle_owners_win32.h"

namespace vq {
namespace {
std::string ExecutableDirectory() {
  char path[MAX_PATH + 1] = {};
  const DWORD length = GetModuleFileNameA(nullptr, path, MAX_PATH);
  // Zero is failure and MAX_PATH or more means the path was cut short; both give the empty
  // directory.
  if (length == 0 || length >= MAX_PATH) return {};
  // By characters of the ANSI code page: the second byte of a double-byte character that happens
  // to be 5C is no backslash.
  const char* last_backslash = nullptr;
  for (const char* p = path; *p != '\0'; p = CharNextA(p)) {
    if (*p == '\\') last_backslash = p;
  }
  // No trailing backslash: C:\vq\vq.exe gives C:\vq.
  return last_backslash == nullptr
             ? std::string()
             : std::string(path, static_cast<std::size_t>(last_backslash - path));
}

// Fixed once, at process start.
const std::string g_run_directory = ExecutableDirectory();
}  // namespace

Text PathSeparator() {
  return "\\";
}

Text RunDirectory() {
  return Text(g_run_directory);
}

bool SetCurrentDirectoryTo(const Text& directory) {
  return SetCurrentDirectoryA(directory.CStr()) != 0;
}

bool FileExists(const Text& path) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA(path.CStr(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  // Only whether the search began matters; the owner ends it.
  const win32::UniqueFind ended(search);
  return true;
}

bool FileWriteAll(const Text& path, std::initializer_list<Bytes> pieces) {
  if (path.Empty()) return false;
  // CREATE_ALWAYS empties an existing file; share mode 0 keeps others out while it is written.
  HANDLE created = CreateFileA(path.CStr(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                               FILE_ATTRIBUTE_NORMAL, nullptr);
  if (created == INVALID_HANDLE_VALUE) return false;
  win32::UniqueKernelHandle file(created);
  bool ok = true;
  for (const Bytes& piece : pieces) {
    const unsigned char* data = piece.Data();
    std::size_t left = piece.Size();
    while (ok && left > 0) {
      DWORD written = 0;
      // WriteFile takes a DWORD count, so a piece goes in chunks of at most 1 GiB; a write that
      // reports zero bytes counts as failure, which also ends the loop.
      const DWORD chunk = left > 0x40000000u ? 0x40000000u : static_cast<DWORD>(left);
      ok = WriteFile(file.get(), data, chunk, &written, nullptr) != 0 && written > 0;
      data += written;
      left -= written;
    }
  }
  // Closing writes what the system still holds: its failure is the write's failure.
  return (CloseHandle(file.release()) != 0) && ok;
}

bool FileRemove(const Text& path) {
  return !path.Empty() && DeleteFileA(path.CStr()) != 0;
}

bool FileSetAttributes(const Text& path, std::uint32_t attributes) {
  // Only these four bits pass; when none is left, FILE_ATTRIBUTE_NORMAL is set instead.
  const DWORD kept = attributes & (kFileAttributeReadOnly | kFileAttributeHidden |
                                   kFileAttributeSystem | kFileAttributeArchive);
  return SetFileAttributesA(path.CStr(), kept == 0 ? FILE_ATTRIBUTE_NORMAL : kept) != 0;
}

}  // namespace vq
