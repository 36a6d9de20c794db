#include "tests/cli/cli_child.h"

#include <utility>

#include "tests/support/utf8.h"

namespace vq::test {

std::string U8(std::u8string_view text) {
  return std::string(Utf8(text));
}

ChildStart CliStart(const Folder& folder, std::vector<std::string> arguments) {
  ChildStart start;
  // Beside the test's build folder; found from the test program's own place, so the path is
  // one Windows understands under Wine too.
  start.program = BuildPath(VQ_CLI_PROGRAM).lexically_normal().make_preferred().string();
  start.arguments = std::move(arguments);
  start.directory = folder.Path().string();
  start.output_file = (folder / "stdout").string();
  start.error_file = (folder / "stderr").string();
  return start;
}

Ran RunCli(const Folder& folder, std::vector<std::string> arguments) {
  return RunStarted(folder, CliStart(folder, std::move(arguments)));
}

Ran RunStarted(const Folder& folder, const ChildStart& start) {
  ChildProcess child(start);
  Ran ran;
  ran.exit_code = child.WaitForExit(kRunLimitMs);
#ifndef _WIN32
  ran.out = ReadWhole(folder / "stdout");
  ran.err = ReadWhole(folder / "stderr");
#else
  static_cast<void>(folder);
#endif
  return ran;
}

std::string Service(const LoopbackServer& server) {
  return "127.0.0.1:" + std::to_string(server.Port());
}

}  // namespace vq::test
