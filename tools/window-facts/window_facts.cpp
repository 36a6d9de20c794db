// window-facts: prints, as shell assignments, what scripts look for in the main window, taken from
// the constants the program is built with: its title (UTF-8, as X and xdotool see it) and where
// the result list sits in it (X geometry, client coordinates).
//
//   source <(build/linux/tools/window-facts/window-facts)
#include <cstdio>
#include <string>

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
  return 0;
}
