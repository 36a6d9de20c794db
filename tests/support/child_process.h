// A program that a test starts, ended with the test at the latest. One implementation per
// platform: fork and exec (_posix), CreateProcess (_win32). The test's thread.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace vq::test {

struct ChildStart {
  std::string program;                   // full path
  std::vector<std::string> arguments;    // after the program's name
  std::string directory;                 // the child's current directory; empty: the test's
  std::vector<std::string> environment;  // NAME=value entries added to the test's own
  // Where its standard output and error go (POSIX): empty, a pipe that ReadOutput() reads;
  // otherwise this file. On Windows they are the child's own.
  std::string output_file;
  std::string error_file;     // POSIX: when set, standard error goes here instead
  bool unprivileged = false;  // POSIX as root: run as nobody, so permissions hold
  long file_size_limit = 0;   // POSIX: bytes a file of the child may grow to; 0: no limit
};

class ChildProcess {
 public:
  explicit ChildProcess(const ChildStart& start);  // Started() tells whether it did
  ~ChildProcess();  // ends it when it still runs: asks it to, then forces it after a second
  ChildProcess(const ChildProcess&) = delete;
  ChildProcess& operator=(const ChildProcess&) = delete;

  [[nodiscard]] bool Started() const { return process_ != 0; }
  [[nodiscard]] std::uint32_t Id() const { return id_; }  // the system's process id

  // Waits up to `wait_ms` for it to end: its exit code, or nothing while it still runs. The exit
  // code is signed as the program returned it (-1 is -1 on both platforms); on POSIX a child ended
  // by a signal reports 128 + the signal's number.
  [[nodiscard]] std::optional<int> WaitForExit(int wait_ms);

  // What it wrote to the pipe since the last call, once something came within `wait_ms`; empty
  // when nothing did, at its end, or without a pipe.
  [[nodiscard]] std::string ReadOutput(int wait_ms);

  // Asks it to end (SIGTERM; on Windows it is ended at once) and waits up to `wait_ms`: its exit
  // code, or nothing when it had to be forced.
  std::optional<int> Stop(int wait_ms);

 private:
  std::uintptr_t process_ = 0;  // pid, or the process handle
  std::uint32_t id_ = 0;
  int output_ = -1;  // the read end of the output pipe (POSIX)
  std::optional<int> exit_code_;
};

}  // namespace vq::test
