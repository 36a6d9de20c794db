// The command line's arguments as UTF-8, the program's name left out. On Windows they are read
// again as wide text, so a plate or file name outside the console's code page arrives whole.
#pragma once

#include <string>
#include <vector>

namespace vq::cli {

[[nodiscard]] std::vector<std::string> Utf8Arguments(int argc, char** argv);

}  // namespace vq::cli
