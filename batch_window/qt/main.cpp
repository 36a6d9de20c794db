// The Linux batch window: one window over a list, the event loop, exit code 0; or, with
// --unattended, the list's round with no window and no display.
#include <QApplication>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <variant>
#include <vector>

#include "batch_window/batch_arguments.h"
#include "batch_window/desktop_notice.h"
#include "batch_window/qt/batch_window.h"
#include "batch_window/unattended_run.h"
#include "ui/qt/start_failure.h"

int main(int argc, char** argv) {
  // Read before Qt starts, so that --help, --version and a mistake need no display.
  const auto read = vq::batch::ReadBatchArguments(std::vector<std::string>(argv, argv + argc));
  if (const auto* exit = std::get_if<vq::batch::ArgumentsExit>(&read)) {
    std::fputs(exit->text.c_str(), exit->exit_code == 0 ? stdout : stderr);
    return exit->exit_code;
  }
  // The setup, the other alternative having returned above (get_if: nothing here can throw).
  const auto& setup = *std::get_if<vq::batch::BatchWindowSetup>(&read);
  if (setup.unattended) {
    const vq::batch::UnattendedOutcome outcome = vq::batch::RunUnattended(setup);
    if (outcome.news) {
      // The session bus needs an application object, not a display.
      QCoreApplication app(argc, argv);
      vq::batch::ShowDesktopNotice(*outcome.news, setup.list_path, vq::batch::kNoticeWait);
    }
    // As below: the run's worker is detached; the process ends without static destructors.
    std::fflush(nullptr);
    std::_Exit(outcome.exit_code);
  }
  // No display: a clear fatal error instead of Qt's abort.
  vq::BeginStartFailureWatch();
  QApplication app(argc, argv);
  vq::EndStartFailureWatch();
  auto* window = new vq::batch::BatchWindow(setup);
  window->show();
  QApplication::exec();
  delete window;  // marks the window gone and stops the run: its worker shows nothing more

  // The run's worker may still be ending its exchange; it is detached and holds library state.
  // Running the static destructors under it could crash, so the process ends here at once, with
  // what it printed flushed. Every record written is with the kernel already.
  std::fflush(nullptr);
  std::_Exit(0);
}
