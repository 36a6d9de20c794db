// One whole run of a program, timed from just before it starts until it has been reaped, with the
// peak resident memory the kernel kept for it (what /usr/bin/time -v prints as "Maximum resident
// set size") and the processor time it used. Linux. Unlike the tests' child process it blocks in
// wait4 instead of polling, so the time has no polling step in it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace vq::bench {

struct TimedRun {
  int exit_code = -1;      // 128 + the signal's number when a signal ended it; -1: it did not start
  double seconds = 0;      // wall time, start to reaped
  double cpu_seconds = 0;  // user and system time of the process, less swayed by other load
  std::int64_t peak_rss_kib = 0;
};

// Runs `command` (the program is looked up in PATH when it has no slash) with standard input
// from /dev/null and standard output and error into the given files, and waits for its end.
[[nodiscard]] TimedRun RunTimed(const std::vector<std::string>& command,
                                const std::string& output_path = "/dev/null",
                                const std::string& error_path = "/dev/null");

}  // namespace vq::bench
