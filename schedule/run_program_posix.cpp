/*
 * Runs a program found on PATH through posix_spawn and waits for it. Its standard input comes from
 * an unnamed temporary file holding `input`, and its standard output and error both go to a second
 * such file, which is read back once the child has ended. FindOnPath resolves the name first, so
 * the child is started by a full path. The signal mask and the four interruption signals'
 * dispositions are reset for the child only.
 */
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <memory>

#include "schedule/run_program.h"

extern char** environ;

namespace vq::schedule {
namespace {

// Deleter so that each temporary file is closed, and so removed, on every return path.
struct FileCloser {
  void operator()(std::FILE* file) const { std::fclose(file); }
};
using File = std::unique_ptr<std::FILE, FileCloser>;

// Unnamed files for the child's input and output: nothing to keep apart while it runs, so neither
// side waits on a full pipe, and a child that ends early raises no SIGPIPE here.
File Holding(const std::string& bytes) {
  // nullptr when the file cannot be made or cannot be fully written and flushed.
  File file(std::tmpfile());
  if (!file) return nullptr;
  if (std::fwrite(bytes.data(), 1, bytes.size(), file.get()) != bytes.size() ||
      std::fflush(file.get()) != 0) {
    return nullptr;
  }
  // Rewound because the child shares this file offset through the duplicated descriptor and must
  // read from the first byte.
  std::rewind(file.get());
  return file;
}

std::string ReadBack(std::FILE* file) {
  std::string bytes;
  // The child's writes left the shared offset at the end, so reading starts over.
  std::rewind(file);
  char buffer[4096];
  for (std::size_t got; (got = std::fread(buffer, 1, sizeof buffer, file)) > 0;) {
    bytes.append(buffer, got);
  }
  return bytes;
}

}  // namespace

std::optional<std::string> FindOnPath(const std::string& name) {
  const char* path = std::getenv("PATH");
  if (path == nullptr) return std::nullopt;
  const std::string folders = path;
  // The bound is <= so that a trailing colon still yields a last, empty entry, which means the
  // current folder: "/usr/bin:" tries /usr/bin/NAME and then ./NAME.
  for (std::size_t at = 0; at <= folders.size();) {
    std::size_t end = folders.find(':', at);
    if (end == std::string::npos) end = folders.size();
    const std::string folder = folders.substr(at, end - at);
    const std::string candidate = (folder.empty() ? "." : folder) + "/" + name;
    if (access(candidate.c_str(), X_OK) == 0) return candidate;
    at = end + 1;
  }
  return std::nullopt;
}

ProgramRun RunProgram(const std::string& program, const std::vector<std::string>& arguments,
                      const std::string& input) {
  ProgramRun run;
  const std::optional<std::string> found = FindOnPath(program);
  File in = Holding(input);
  File out(std::tmpfile());
  // Any of the three missing leaves started false and exit_code -1.
  if (!found || !in || !out) return run;

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_adddup2(&actions, fileno(in.get()), STDIN_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDOUT_FILENO);
  posix_spawn_file_actions_adddup2(&actions, fileno(out.get()), STDERR_FILENO);
  // The command line blocks its interruption signals for one thread to take; the child gets the
  // usual mask and dispositions back.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t defaults;
  sigemptyset(&defaults);
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP, SIGPIPE}) {
    sigaddset(&defaults, signal_number);
  }
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &defaults);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);

  // argv[0] is the resolved path; const_cast only fits the char* const[] that posix_spawn takes,
  // and the strings outlive the call.
  std::vector<char*> argv{const_cast<char*>(found->c_str())};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  pid_t pid = 0;
  const int spawned =
      posix_spawn(&pid, found->c_str(), &actions, &attributes, argv.data(), environ);
  posix_spawn_file_actions_destroy(&actions);
  posix_spawnattr_destroy(&attributes);
  if (spawned != 0) return run;

  int status = 0;
  while (waitpid(pid, &status, 0) < 0 && errno == EINTR) {
  }
  run.started = true;
  // For example, a child ended by signal 9 reports 137.
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  run.output = ReadBack(out.get());
  return run;
}

}  // namespace vq::schedule
