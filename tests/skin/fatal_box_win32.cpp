#include <windows.h>

#include <string>

#include "tests/skin/child_run.h"
#include "tests/support/windows_win32.h"

namespace vq::test {
namespace {

// The message of a message box is its static control 0xFFFF; read as GBK.
std::string BoxMessage(HWND box) {
  wchar_t wide[1024] = {};
  GetDlgItemTextW(box, 0xFFFF, wide, 1024);
  char narrow[2048] = {};
  WideCharToMultiByte(936, 0, wide, -1, narrow, sizeof narrow, nullptr, nullptr);
  return narrow;
}

}  // namespace

// No file size limit can be laid on a child process here.
bool CanLimitFileSize() {
  return false;
}

bool CanAnswerErrorBoxes() {
  return true;
}

std::string AnswerFatalBox(const ChildProcess& child, const std::string&) {
  HWND box = FindVisibleWindow(child.Id(), L"#32770");
  if (box == nullptr) return {};
  std::string message = BoxMessage(box);
  PostMessageW(box, WM_COMMAND, IDOK, 0);
  return message;
}

}  // namespace vq::test
