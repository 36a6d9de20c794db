/*
 * Runs one child to completion and measures it. The command is turned into a null-terminated
 * argument vector, and the child's three standard descriptors are redirected through spawn file
 * actions. The program is spawned by PATH lookup, and this process then blocks in wait4 until it
 * is reaped. The clock is read just before the spawn and just after the reap. The same wait4 call
 * returns the rusage that gives peak memory and user plus system time. On a failed spawn or wait,
 * the returned TimedRun keeps its defaults, so exit_code stays -1.
 */
#include "bench/cli/timed_child.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>

#include <cerrno>
#include <chrono>

extern char** environ;

namespace vq::bench {

TimedRun RunTimed(const std::vector<std::string>& command, const std::string& output_path,
                  const std::string& error_path) {
  TimedRun run;
  if (command.empty()) return run;
  std::vector<char*> argv;
  // These pointers point into `command`, which outlives the spawn, so they stay valid until
  // posix_spawnp has copied them into the child.
  for (const std::string& argument : command) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);

  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&files, 1, output_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);
  posix_spawn_file_actions_addopen(&files, 2, error_path.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                   0644);

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &files, nullptr, argv.data(), environ);
  posix_spawn_file_actions_destroy(&files);
  if (spawned != 0) return run;

  int status = 0;
  rusage usage{};
  pid_t reaped = 0;
  // Retried on EINTR so that a signal delivered to this process does not lose the child or its
  // usage figures.
  do {
    reaped = wait4(pid, &status, 0, &usage);
  } while (reaped < 0 && errno == EINTR);
  const auto end = std::chrono::steady_clock::now();
  if (reaped != pid) return run;

  // For example, a child ended by SIGKILL (9) reports 137, which keeps it apart from small exit
  // codes.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.seconds = std::chrono::duration<double>(end - start).count();
  run.peak_rss_kib = usage.ru_maxrss;  // kibibytes on Linux
  const auto seconds_of = [](const timeval& time) {
    return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
  };
  run.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
  return run;
}

}  // namespace vq::bench
