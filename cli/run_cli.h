// The whole program behind main(): reads the command line, runs it, returns the exit code.
#pragma once

#include <string>
#include <vector>

namespace vq::cli {

// `arguments` without the program's name, UTF-8. Catches interruption for the rest of the
// process's life, so call it once, from main, before any other thread starts. Blocks.
[[nodiscard]] int RunCli(const std::vector<std::string>& arguments);

}  // namespace vq::cli
