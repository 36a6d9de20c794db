// What the Win32 tests share to find windows and programs and to run a thread's messages.
#pragma once

#include <windows.h>

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vq::test {

// The whole text of a window through the wide interface.
[[nodiscard]] std::wstring WideWindowText(HWND window);

// The wide text of a list view cell.
[[nodiscard]] std::wstring ListCellText(HWND list, int row, int column);

// A visible top-level window of the process `process` whose class is `class_name` (any case)
// and, when `title` is given, whose title is that; null when there is none now.
[[nodiscard]] HWND FindVisibleWindow(DWORD process, const wchar_t* class_name,
                                     const std::wstring* title = nullptr);

// A program of the build as Wine sees it: its Unix path on drive Z:.
[[nodiscard]] std::string WinePath(std::string_view unix_path);

struct ModuleDeleter {
  void operator()(HMODULE module) const { FreeLibrary(module); }
};
using Module = std::unique_ptr<HINSTANCE__, ModuleDeleter>;

// The program at `path` loaded for its resources only; null when it cannot be.
[[nodiscard]] Module LoadImageOnly(const std::string& path);

// The text of the program's manifest (resource 1 of RT_MANIFEST); empty when it has none.
[[nodiscard]] std::string ManifestOf(HMODULE program);

// Folders where clerks keep lists, made for a test and removed with it: C:\`chinese_name` (such
// as 车队; each test program its own, since they run side by side), and one below `base` nested
// past the 260 characters of MAX_PATH.
class ClerksFolders {
 public:
  ClerksFolders(std::u8string_view chinese_name, const std::filesystem::path& base);
  ~ClerksFolders();
  ClerksFolders(const ClerksFolders&) = delete;
  ClerksFolders& operator=(const ClerksFolders&) = delete;

  [[nodiscard]] const std::vector<std::filesystem::path>& Paths() const { return paths_; }

 private:
  std::vector<std::filesystem::path> paths_;
};

// Hands this thread's messages to `handle` until `done()` holds (true) or `limit_ms` has passed
// (false).
bool PumpUntil(const std::function<bool()>& done, DWORD limit_ms,
               const std::function<void(const MSG&)>& handle);

// Hands the messages waiting now to `handle`.
void PumpPending(const std::function<void(const MSG&)>& handle);

}  // namespace vq::test
