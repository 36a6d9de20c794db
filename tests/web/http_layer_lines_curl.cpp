#include "tests/web/http_layer_lines.h"
#include "web/header_line.h"

namespace vq::test {

// libcurl is told to add nothing of its own but these two.
bool IsHttpLayerLine(std::string_view line) {
  return HeaderLineNamed(line, "Host") || HeaderLineNamed(line, "User-Agent");
}

bool StopEndsABlockedReceive() {
  return true;
}

}  // namespace vq::test
