// A real program of ours (the command line, the batch program unattended), run to its end in a
// test's folder beside a batch window, as a second user or a scheduled job runs it on the list.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tests/support/test_files.h"

namespace vq::test {

// `program` is its path below the test program's directory; its output goes to
// the files "stdout" and "stderr" of `folder`. Its exit code, or nothing when it did not end
// within a minute.
[[nodiscard]] std::optional<int> RunProgramIn(const Folder& folder, const std::string& program,
                                              std::vector<std::string> arguments);

}  // namespace vq::test
