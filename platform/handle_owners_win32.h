// Owners for the Win32 handles that the program makes and gives back (the kernel's, the window's,
// the skin engine's): each releases its handle with the call that matches how it was obtained,
// when it goes out of scope.
// Header only, so the skin engine library (which links nothing of ours but its reader) can use it.
#pragma once

#include <windows.h>

#include <memory>
#include <type_traits>

namespace vq::win32 {

struct KernelHandleCloser {
  void operator()(HANDLE handle) const { CloseHandle(handle); }
};
// A kernel object (a file, a thread) closed with CloseHandle. Holds only a valid handle: a call
// that fails with INVALID_HANDLE_VALUE rather than null is checked before its handle is owned.
using UniqueKernelHandle = std::unique_ptr<void, KernelHandleCloser>;

struct FindCloser {
  void operator()(HANDLE search) const { FindClose(search); }
};
// A search that FindFirstFile began, ended with FindClose.
using UniqueFind = std::unique_ptr<void, FindCloser>;

struct GdiObjectDeleter {
  void operator()(HGDIOBJ object) const { DeleteObject(object); }
};
// A pen, brush, font or bitmap that we created: UniqueGdi<HFONT>, UniqueGdi<HBRUSH>, ...
template <typename Handle>
using UniqueGdi = std::unique_ptr<std::remove_pointer_t<Handle>, GdiObjectDeleter>;

struct IconDeleter {
  void operator()(HICON icon) const { DestroyIcon(icon); }
};
using UniqueIcon = std::unique_ptr<std::remove_pointer_t<HICON>, IconDeleter>;

struct MemoryDcDeleter {
  void operator()(HDC dc) const { DeleteDC(dc); }
};
// A device context from CreateCompatibleDC.
using UniqueMemoryDc = std::unique_ptr<std::remove_pointer_t<HDC>, MemoryDcDeleter>;

// The device context of a window's client area (GetDC) or of the whole window (GetWindowDC),
// released with ReleaseDC. get() is null when the window gave none.
class WindowDc {
 public:
  enum class Area { kClient, kWhole };
  explicit WindowDc(HWND window, Area area = Area::kClient)
      : window_(window), dc_(area == Area::kClient ? GetDC(window) : GetWindowDC(window)) {}
  ~WindowDc() {
    if (dc_ != nullptr) ReleaseDC(window_, dc_);
  }
  WindowDc(const WindowDc&) = delete;
  WindowDc& operator=(const WindowDc&) = delete;

  [[nodiscard]] HDC get() const { return dc_; }

 private:
  HWND window_;
  HDC dc_;
};

// Selects an object into a device context for as long as it lives, then puts back what was there.
class SelectedObject {
 public:
  SelectedObject(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~SelectedObject() { SelectObject(dc_, previous_); }
  SelectedObject(const SelectedObject&) = delete;
  SelectedObject& operator=(const SelectedObject&) = delete;

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

}  // namespace vq::win32
