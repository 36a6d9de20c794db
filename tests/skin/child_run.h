// Running a program to its end as a child process in a directory of its own, for tests of
// start-up: what it said in its fatal error box, and its exit code.
#pragma once

#include <string>

#include "tests/support/child_process.h"

namespace vq::test {

struct ChildOutcome {
  bool started = false;
  bool finished = false;      // false: it did not end in time and was killed
  int exit_code = 0;          // -1 stands for the fatal error's exit code on every platform
  std::string fatal_message;  // GBK: what the fatal error box (or standard error) said
};

// Runs the child to its end (at most `seconds`). A fatal error box that the child shows is read
// and answered, so the child can end. Blocks; the test's thread.
ChildOutcome RunChild(const ChildStart& run, int seconds = 60);

// Whether ChildStart::file_size_limit is carried out on this platform.
bool CanLimitFileSize();

// Whether a fatal error box of a windowed child can be seen and answered here.
bool CanAnswerErrorBoxes();

// The message of the child's fatal error box once it shows, which is then answered so that the
// child can end; empty while there is none. `output` is what the child wrote so far: on Linux the
// message comes first on standard error, and the box is answered under X with xdotool; on
// Windows the box itself is read. One implementation per platform.
std::string AnswerFatalBox(const ChildProcess& child, const std::string& output);

}  // namespace vq::test
