/*
 * Shows a system message box on a new thread so that the caller's thread keeps handling its own
 * messages. ShowBoxAside packs the arguments into a heap AsideBox and hands it to the thread.
 * ShowAndAnswer then owns it, blocks in MessageBoxW and passes the answer to the callback.
 */
#include "batch_window/win32/box_aside.h"

#include <memory>
#include <utility>

namespace vq::batch {
namespace {

struct AsideBox {
  HWND owner;
  std::wstring text;
  std::wstring title;
  UINT type;
  std::function<void(int)> answered;
};

DWORD WINAPI ShowAndAnswer(void* parameter) noexcept {
  // The unique_ptr frees the box when the thread procedure returns, including when the callback
  // throws.
  const std::unique_ptr<AsideBox> box(static_cast<AsideBox*>(parameter));
  const int answer = MessageBoxW(box->owner, box->text.c_str(), box->title.c_str(), box->type);
  // An exception must not leave this noexcept procedure, since that would call std::terminate.
  try {
    if (box->answered) box->answered(answer);
  } catch (...) {
    // The answer is lost; the window stays as it was.
  }
  return 0;
}

}  // namespace

bool ShowBoxAside(HWND owner, std::wstring text, std::wstring title, UINT type,
                  std::function<void(int answer)> answered) {
  auto box = std::make_unique<AsideBox>(
      AsideBox{owner, std::move(text), std::move(title), type, std::move(answered)});
  HANDLE thread = CreateThread(nullptr, 0, ShowAndAnswer, box.get(), 0, nullptr);
  if (thread == nullptr) return false;
  // Ownership passes only once the thread exists; if CreateThread fails, `box` still frees the
  // AsideBox on return.
  box.release();  // the thread's now
  // Closing the handle does not stop the thread; nothing waits for it.
  CloseHandle(thread);
  return true;
}

}  // namespace vq::batch
