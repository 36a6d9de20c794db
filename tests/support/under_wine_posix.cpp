#include "tests/support/under_wine.h"

namespace vq::test {

bool RunningUnderWine() {
  return false;  // a Linux program is never run by Wine
}

}  // namespace vq::test
