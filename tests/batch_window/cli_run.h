// The real command line, run to its end in a test's folder beside a batch window, as a second
// user or a scheduled job runs it on the same list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace vq::test {

// `program` is the command line's path below the test program's directory; its output goes to
// the files "stdout" and "stderr" of `folder`. Its exit code, or nothing when it did not end
// within a minute.
[[nodiscard]] std::optional<int> RunCliIn(const Folder& folder, const std::string& program,
                                          std::vector<std::string> arguments);

}  // namespace vq::test
