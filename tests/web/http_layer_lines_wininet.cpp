#include "tests/support/under_wine.h"
#include "tests/web/http_layer_lines.h"
#include "web/header_line.h"

namespace vq::test {

// WinInet's own lines: connection handling, the cache directives of a reload, and the length of
// a POST that has no body.
bool IsHttpLayerLine(std::string_view line) {
  for (const char* name : {"Host", "User-Agent", "Connection", "Cache-Control", "Pragma"}) {
    if (HeaderLineNamed(line, name)) return true;
  }
  return line == "Content-Length: 0";
}

bool StopEndsABlockedReceive() {
  return !RunningUnderWine();
}

}  // namespace vq::test
