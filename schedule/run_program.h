// Runs a system program (systemctl, crontab) with an argument vector, never through a shell, and
// waits for it. POSIX only: the Task Scheduler is called through COM instead. Blocks; any thread.
#pragma once

#include <optional>
#include <string>
#include <vector>

namespace vq::schedule {

struct ProgramRun {
  bool started = false;  // false: not found on PATH or not startable
  int exit_code = -1;    // 128 + the signal's number when a signal ended it
  std::string output;    // standard output and error together
};

// `program` is looked up on PATH; `input` is its standard input.
[[nodiscard]] ProgramRun RunProgram(const std::string& program,
                                    const std::vector<std::string>& arguments,
                                    const std::string& input = {});

// The first executable `name` on PATH, when there is one.
[[nodiscard]] std::optional<std::string> FindOnPath(const std::string& name);

}  // namespace vq::schedule
