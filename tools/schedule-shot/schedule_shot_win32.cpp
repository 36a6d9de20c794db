// The 定时查询 dialog of the Windows batch window, for the README's picture: the window on a
// list, its dialog opened through the button once the list is read. The program keeps its windows
// up until it is ended: schedule-shot.sh takes the picture under Wine, then ends it.
//
//   schedule_shot.exe LIST
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "batch_window/batch_arguments.h"
#include "batch_window/win32/batch_message_loop.h"
#include "batch_window/win32/batch_window.h"
#include "list_engine/wide_text_win32.h"

int main() {
  int count = 0;
  LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count);
  if (wide == nullptr || count != 2) {
    std::fputs("usage: schedule_shot LIST\n", stderr);
    return 2;
  }
  std::vector<std::string> arguments{"violation-query-batch", vq::list::Utf8FromWide(wide[1])};
  LocalFree(wide);
  auto read = vq::batch::ReadBatchArguments(arguments);
  auto* setup = std::get_if<vq::batch::BatchWindowSetup>(&read);
  if (setup == nullptr) return 2;
  auto window = vq::batch::BatchWindow::Create(std::move(*setup));
  if (!window) return 1;
  // The session's ticks keep messages coming while the list is read.
  bool pressed = false;
  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) {
    vq::batch::ProcessBatchMessage(message);
    if (!pressed && !window->Session().Loading()) {
      pressed = true;
      SendMessageW(window->Controls().Button(vq::batch::Action::kSchedule), BM_CLICK, 0, 0);
    }
  }
  return 0;
}
