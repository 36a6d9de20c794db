// The batch window's program: its command line, the window, the message loop, the end of the
// process; or, with --unattended, the list's round with no window (a scheduled task starts it, and
// a program of the window subsystem flashes no console).
#include <windows.h>

#include <shellapi.h>

#include <cstdio>
#include <string>
#include <variant>
#include <vector>

#include "batch_window/batch_arguments.h"
#include "batch_window/batch_texts.h"
#include "batch_window/desktop_notice.h"
#include "batch_window/unattended_run.h"
#include "batch_window/win32/batch_message_loop.h"
#include "batch_window/win32/batch_window.h"
#include "list_engine/wide_text_win32.h"
#include "platform/fatal.h"
#include "ui/win32/gbk_wide.h"
#include "ui/window_texts.h"

namespace {

// The command line as the user typed it, each argument in UTF-8, the program's name first.
std::vector<std::string> Arguments() {
  std::vector<std::string> arguments;
  int count = 0;
  if (LPWSTR* wide = CommandLineToArgvW(GetCommandLineW(), &count)) {
    for (int i = 0; i < count; ++i) arguments.push_back(vq::list::Utf8FromWide(wide[i]));
    LocalFree(wide);
  }
  if (arguments.empty()) arguments.emplace_back("violation-query-batch");
  return arguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  const auto read = vq::batch::ReadBatchArguments(Arguments());
  if (const auto* exit = std::get_if<vq::batch::ArgumentsExit>(&read)) {
    // A window program has no console to print to: help and usage errors come in a box.
    const UINT icon = exit->exit_code == 0 ? MB_ICONINFORMATION : MB_ICONERROR;
    MessageBoxW(nullptr, vq::list::WideFromUtf8(exit->text).c_str(),
                vq::WideFromGbk(vq::batch::BatchWindowTitle()).c_str(), MB_OK | icon);
    ExitProcess(static_cast<UINT>(exit->exit_code));
  }

  const auto& setup = std::get<vq::batch::BatchWindowSetup>(read);
  if (setup.unattended) {
    const vq::batch::UnattendedOutcome outcome = vq::batch::RunUnattended(setup);
    if (outcome.news) {
      vq::batch::ShowDesktopNotice(*outcome.news, setup.list_path, vq::batch::kNoticeWait);
    }
    std::fflush(nullptr);
    // As below: the run's worker is never waited for.
    ExitProcess(static_cast<UINT>(outcome.exit_code));
  }
  auto window = vq::batch::BatchWindow::Create(setup);
  if (!window) vq::FatalError(vq::StartWindowFailed().View());
  vq::batch::RunBatchMessageLoop();
  window.reset();  // marks the window gone and stops the run: its worker shows nothing more

  // The run's worker may still be ending its exchange; it is detached and holds library state.
  // Ending the process here stops it before any static object is destroyed, and the exit never
  // waits for the network. Every record written is with the system already.
  std::fflush(nullptr);
  ExitProcess(0);
}
