/*
 * Starts one of the build's programs in the test's folder with its output sent to files there, and
 * waits up to a minute for its exit code.
 */
#include "tests/batch_window/cli_run.h"

#include <gtest/gtest.h>

#include "tests/support/child_process.h"

namespace vq::test {

std::optional<int> RunProgramIn(const Folder& folder, const std::string& program,
                                std::vector<std::string> arguments) {
  ChildStart start;
  // BuildPath gives the program's path below the test program's directory; normalising it and
  // using native separators gives the child a path the platform accepts.
  start.program = BuildPath(program).lexically_normal().make_preferred().string();
  start.arguments = std::move(arguments);
  start.directory = folder.Path().string();
  start.output_file = (folder / "stdout").string();
  start.error_file = (folder / "stderr").string();
  ChildProcess child(start);
  EXPECT_TRUE(child.Started()) << start.program;
  return child.WaitForExit(60000);
}

}  // namespace vq::test
