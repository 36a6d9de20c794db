/*
 * Win32 helpers for the GUI tests. FindVisibleWindow walks the top-level windows with EnumWindows,
 * passing a Search record through the LPARAM to MatchWindow. Other functions read window and
 * list-view texts, load a program's resources and make long or Chinese-named folders. PumpUntil
 * drains the thread's queue through PumpPending and checks `done` between short waits.
 */
#include "tests/support/windows_win32.h"

#include <commctrl.h>

#include <algorithm>

namespace vq::test {
namespace {

// The state of one EnumWindows pass: the criteria go in, and `found` comes out, null until a
// window matches.
struct Search {
  DWORD process;
  const wchar_t* class_name;
  const std::wstring* title;
  HWND found;
};

BOOL CALLBACK MatchWindow(HWND window, LPARAM parameter) {
  auto* search = reinterpret_cast<Search*>(parameter);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t name[64] = {};
  GetClassNameW(window, name, 64);
  // A window is skipped as soon as one criterion fails; the class name is compared ignoring case,
  // and the title only when one was given.
  if (owner != search->process || !IsWindowVisible(window) ||
      lstrcmpiW(name, search->class_name) != 0 ||
      (search->title != nullptr && WideWindowText(window) != *search->title)) {
    return TRUE;
  }
  search->found = window;
  // FALSE stops the enumeration, so the first matching window is the one returned.
  return FALSE;
}

}  // namespace

std::wstring WideWindowText(HWND window) {
  // One extra character leaves room for the null that GetWindowTextW writes; the resize keeps only
  // the characters it copied, so a length of 5 gives a buffer of 6 and a result of 5.
  std::wstring text(static_cast<std::size_t>(GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ListCellText(HWND list, int row, int column) {
  // The cell text is read into a fixed buffer of 4096 characters; LVM_GETITEMTEXTW returns the
  // number of characters copied, and the string is cut to that.
  std::wstring text(4096, L'\0');
  LVITEMW item{};
  item.iSubItem = column;
  item.pszText = text.data();
  item.cchTextMax = static_cast<int>(text.size());
  text.resize(static_cast<std::size_t>(SendMessageW(
      list, LVM_GETITEMTEXTW, static_cast<WPARAM>(row), reinterpret_cast<LPARAM>(&item))));
  return text;
}

HWND FindVisibleWindow(DWORD process, const wchar_t* class_name, const std::wstring* title) {
  Search search{process, class_name, title, nullptr};
  EnumWindows(MatchWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

std::string WinePath(std::string_view unix_path) {
  // Wine maps the Unix root to drive Z:, so "/tmp/a.exe" becomes "Z:\tmp\a.exe".
  std::string path = "Z:" + std::string(unix_path);
  std::replace(path.begin(), path.end(), '/', '\\');
  return path;
}

Module LoadImageOnly(const std::string& path) {
  // As a data file and image resource, the program is mapped for its resources without running its
  // code; a null handle gives an empty Module.
  return Module(LoadLibraryExA(path.c_str(), nullptr,
                               LOAD_LIBRARY_AS_DATAFILE | LOAD_LIBRARY_AS_IMAGE_RESOURCE));
}

std::string ManifestOf(HMODULE program) {
  HRSRC found = FindResourceW(program, MAKEINTRESOURCEW(1), MAKEINTRESOURCEW(24));  // RT_MANIFEST
  if (found == nullptr) return {};
  const auto* bytes = static_cast<const char*>(LockResource(LoadResource(program, found)));
  // Resource data carries no terminating null, so its length comes from SizeofResource.
  return bytes == nullptr ? std::string() : std::string(bytes, SizeofResource(program, found));
}

ClerksFolders::ClerksFolders(std::u8string_view chinese_name, const std::filesystem::path& base) {
  std::filesystem::path deep = base;
  while (deep.native().size() < 300) deep /= std::string(40, 'd');
  paths_ = {std::filesystem::path(u8"C:\\") / chinese_name, deep};
  for (const auto& path : paths_) std::filesystem::create_directories(path);
}

ClerksFolders::~ClerksFolders() {
  std::error_code ignored;
  // Errors are ignored so the destructor never throws.
  std::filesystem::remove_all(paths_.front(), ignored);
}

void PumpPending(const std::function<void(const MSG&)>& handle) {
  MSG message;
  // A null window takes messages for all of this thread's windows as well as thread messages;
  // PM_REMOVE takes each one off the queue.
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    // WM_QUIT is taken off the queue but never handed to `handle`.
    if (message.message != WM_QUIT) handle(message);
  }
}

bool PumpUntil(const std::function<bool()>& done, DWORD limit_ms,
               const std::function<void(const MSG&)>& handle) {
  const ULONGLONG deadline = GetTickCount64() + limit_ms;
  for (;;) {
    PumpPending(handle);
    // `done` is checked after each drain, so a condition met by a handled message ends the loop at
    // once.
    if (done()) return true;
    const ULONGLONG now = GetTickCount64();
    if (now >= deadline) return false;
    // The wait is at most 20 ms and shorter near the deadline: with 7 ms left it waits 7.
    const auto wait = static_cast<DWORD>(std::min<ULONGLONG>(20, deadline - now));
    // With no handles this works as a sleep that wakes early when input arrives;
    // MWMO_INPUTAVAILABLE also wakes for input already in the queue.
    MsgWaitForMultipleObjectsEx(0, nullptr, wait, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
  }
}

}  // namespace vq::test
