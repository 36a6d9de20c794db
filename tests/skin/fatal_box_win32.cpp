#include <windows.h>

#include <string>

#include "tests/skin/child_run.h"

namespace vq::test {
namespace {

struct BoxSearch {
  DWORD process_id;
  HWND box;
};

BOOL CALLBACK FindBox(HWND window, LPARAM context) {
  auto* search = reinterpret_cast<BoxSearch*>(context);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  wchar_t class_name[16] = {};
  GetClassNameW(window, class_name, 16);
  if (owner == search->process_id && std::wstring(class_name) == L"#32770" &&
      IsWindowVisible(window)) {
    search->box = window;
    return FALSE;
  }
  return TRUE;
}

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
  BoxSearch search{child.Id(), nullptr};
  EnumWindows(FindBox, reinterpret_cast<LPARAM>(&search));
  if (search.box == nullptr) return {};
  std::string message = BoxMessage(search.box);
  PostMessageW(search.box, WM_COMMAND, IDOK, 0);
  return message;
}

}  // namespace vq::test
