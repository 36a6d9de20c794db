#include "cli/arguments.h"

namespace vq::cli {

std::vector<std::string> Utf8Arguments(int argc, char** argv) {
  // Linux hands arguments over in the locale's encoding, UTF-8 everywhere we run.
  return {argv + (argc > 0 ? 1 : 0), argv + argc};
}

}  // namespace vq::cli
