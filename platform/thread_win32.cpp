// Workers start through CreateThread, the platform's own call, rather than std::thread: a start
// that fails is a null handle to report, not an exception to catch, and the thread gets the
// default stack size of the program's image, as every thread the window starts should.
#include <windows.h>

#include <memory>
#include <utility>

#include "platform/handle_owners_win32.h"
#include "platform/thread.h"

namespace vq {
namespace {
DWORD WINAPI RunBody(LPVOID parameter) {
  std::unique_ptr<std::function<void()>> body(static_cast<std::function<void()>*>(parameter));
  (*body)();
  return 0;
}
}  // namespace

bool StartDetachedThread(std::function<void()> body) {
  auto owned = std::make_unique<std::function<void()>>(std::move(body));
  // Detached: the handle is closed at once, the thread runs on.
  const win32::UniqueKernelHandle thread(
      CreateThread(nullptr, 0, RunBody, owned.get(), 0, nullptr));
  if (thread == nullptr) return false;
  owned.release();  // the thread owns it now
  return true;
}

}  // namespace vq
