#include <windows.h>
// After windows.h, whose definitions it needs.
#include <shellapi.h>

#include "cli/arguments.h"
#include "list_engine/wide_text_win32.h"

namespace vq::cli {

using list::Utf8FromWide;

std::vector<std::string> Utf8Arguments(int /*argc*/, char** /*argv*/) {
  int count = 0;
  wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &count);
  std::vector<std::string> arguments;
  for (int i = 1; wide != nullptr && i < count; ++i) arguments.push_back(Utf8FromWide(wide[i]));
  LocalFree(wide);
  return arguments;
}

}  // namespace vq::cli
