/*
 * Starts a test's child on POSIX with fork and execv and tracks it by pid. The constructor makes a
 * pipe or opens the output file, forks, and in the child BecomeChild redirects output, changes
 * directory, adds environment entries, sets a file size limit and drops root before exec; any
 * failure there exits with 127. WaitForExit polls waitpid and caches the exit code, which Stop and
 * later waits then return. The destructor stops a child that still runs and closes the pipe's read
 * end.
 */
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <thread>

#include "tests/support/child_process.h"

namespace vq::test {
namespace {

// A wait can run past its wait_ms by up to one interval of this length.
constexpr int kPollMs = 20;

pid_t Pid(std::uintptr_t process) {
  return static_cast<pid_t>(process);
}

// In the forked child: everything the start asks for, then the program itself.
[[noreturn]] void BecomeChild(const ChildStart& start, int output) {
  // The pipe's write end or the output file takes both standard output and standard error.
  if (output >= 0) {
    dup2(output, STDOUT_FILENO);
    dup2(output, STDERR_FILENO);
  }
  if (!start.error_file.empty()) {
    const int error = open(start.error_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
    // 127 is also the exit code when execv fails, so any setup failure looks like a program that
    // could not be started.
    if (error < 0 || dup2(error, STDERR_FILENO) < 0) _exit(127);
    close(error);
  }
  if (!start.directory.empty() && chdir(start.directory.c_str()) != 0) _exit(127);
  // putenv keeps the pointer rather than a copy; the strings remain valid because this function
  // never returns before exec replaces the process.
  for (const std::string& entry : start.environment) putenv(const_cast<char*>(entry.c_str()));
  if (start.file_size_limit > 0) {
    // A write past the limit then fails (EFBIG) instead of ending the process.
    signal(SIGXFSZ, SIG_IGN);
    // Setting the soft and the hard limit to the same value keeps the child from raising its own
    // limit.
    const rlimit limit{static_cast<rlim_t>(start.file_size_limit),
                       static_cast<rlim_t>(start.file_size_limit)};
    if (setrlimit(RLIMIT_FSIZE, &limit) != 0) _exit(127);
  }
  if (start.unprivileged && geteuid() == 0) {
    // The group must change first, because once setuid has dropped root, setgid is no longer
    // permitted.
    if (setgid(65534) != 0 || setuid(65534) != 0) _exit(127);
  }
  std::vector<char*> argv{const_cast<char*>(start.program.c_str())};
  for (const std::string& argument : start.arguments) {
    argv.push_back(const_cast<char*>(argument.c_str()));
  }
  argv.push_back(nullptr);
  execv(start.program.c_str(), argv.data());
  // Reached only when execv fails.
  _exit(127);
}

}  // namespace

ChildProcess::ChildProcess(const ChildStart& start) {
  int pipe_ends[2] = {-1, -1};
  int output = -1;
  if (start.output_file.empty()) {
    // O_CLOEXEC keeps either pipe end from surviving exec in the child, except for the dup2 copies
    // on standard output and error, which do not carry the flag.
    if (pipe2(pipe_ends, O_CLOEXEC) != 0) return;
    output = pipe_ends[1];
  } else {
    output = open(start.output_file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    if (output < 0) return;
  }
  const pid_t pid = fork();
  if (pid == 0) {
    if (pipe_ends[0] >= 0) close(pipe_ends[0]);
    BecomeChild(start, output);
  }
  // The parent closes the write end so that read in ReadOutput returns 0 once the child side has
  // closed it.
  close(output);
  if (pid < 0) {
    if (pipe_ends[0] >= 0) close(pipe_ends[0]);
    return;
  }
  // process_ stays 0 on every failure path above, which is what makes Started() false.
  process_ = static_cast<std::uintptr_t>(pid);
  id_ = static_cast<std::uint32_t>(pid);
  output_ = pipe_ends[0];
}

ChildProcess::~ChildProcess() {
  if (Started() && !WaitForExit(0)) static_cast<void>(Stop(1000));
  if (output_ >= 0) close(output_);
}

std::optional<int> ChildProcess::WaitForExit(int wait_ms) {
  if (!Started() || exit_code_) return exit_code_;
  const auto end = std::chrono::steady_clock::now() + std::chrono::milliseconds(wait_ms);
  while (true) {
    int status = 0;
    // With WNOHANG, waitpid returns 0 while the child runs; with wait_ms 0 there is exactly one
    // check. A child killed by SIGKILL (9) reports 137.
    if (waitpid(Pid(process_), &status, WNOHANG) == Pid(process_)) {
      // The exit code is one byte here: 255 is the -1 a program returns.
      exit_code_ = WIFEXITED(status) ? static_cast<signed char>(WEXITSTATUS(status))
                                     : 128 + WTERMSIG(status);
      return exit_code_;
    }
    if (std::chrono::steady_clock::now() >= end) return std::nullopt;
    std::this_thread::sleep_for(std::chrono::milliseconds(kPollMs));
  }
}

std::string ChildProcess::ReadOutput(int wait_ms) {
  std::string read_now;
  if (output_ < 0) return read_now;
  std::array<char, 512> buffer{};
  pollfd watch{output_, POLLIN, 0};
  // Only the first poll waits wait_ms; later ones use 0, so the loop collects what is already
  // buffered and returns without waiting again.
  for (int wait = wait_ms; poll(&watch, 1, wait) > 0; wait = 0) {
    const ssize_t got = read(output_, buffer.data(), buffer.size());
    if (got <= 0) break;
    read_now.append(buffer.data(), static_cast<std::size_t>(got));
  }
  return read_now;
}

std::optional<int> ChildProcess::Stop(int wait_ms) {
  if (!Started()) return std::nullopt;
  if (exit_code_) return exit_code_;
  kill(Pid(process_), SIGTERM);
  if (WaitForExit(wait_ms)) return exit_code_;
  // If SIGTERM is ignored past wait_ms, SIGKILL follows and the child is reaped; the result is
  // still nullopt to report the forced end.
  kill(Pid(process_), SIGKILL);
  static_cast<void>(WaitForExit(5000));
  return std::nullopt;
}

}  // namespace vq::test
