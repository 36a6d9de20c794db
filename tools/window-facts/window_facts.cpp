// window-facts: prints, as shell assignments, what scripts look for in the windows, taken from the
// constants the programs are built with: the main window's title (UTF-8, as X and xdotool see it),
// where its result list sits in it (X geometry, client coordinates), and the batch window's title
// (followed by its progress, " (3/20)", once a list is open).
//
//   source <(build/linux/tools/window-facts/window-facts)
#include <cstdio>
#include <string>

#include "batch_window/batch_texts.h"
#include "text/gbk_utf8.h"
#include "ui/main_window_layout.h"
#include "ui/window_texts.h"

namespace {

// The value in single quotes; a single quote inside becomes '\''.
std::string ShellQuoted(const std::string& value) {
  std::string quoted = "'";
  for (const char c : value) {
    if (c == '\'') {
      quoted += "'\\''";
    } else {
      quoted += c;
    }
  }
  return quoted + "'";
}

}  // namespace

int main() {
  const vq::ControlPlacement& list = vq::kResultList;
  std::printf("window_title=%s\n", ShellQuoted(vq::GbkToUtf8(vq::WindowTitle())).c_str());
  std::printf("result_list_geometry=%dx%d+%d+%d\n", list.width, list.height, list.left, list.top);
  std::printf("batch_window_title=%s\n",
              ShellQuoted(vq::GbkToUtf8(vq::batch::BatchWindowTitle())).c_str());
  return 0;
}
