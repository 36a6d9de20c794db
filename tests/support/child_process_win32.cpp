/*
 * Starts a test's child on Windows with CreateProcessA and tracks it by process handle.
 * Environment entries are set in the test's own environment before the start, so the child
 * inherits them and they stay set in the test afterwards. WaitForExit waits on the handle and
 * caches the exit code, Stop terminates at once with code 1, and ReadOutput always returns empty
 * because no pipe is created.
 */
#include <windows.h>

#include "tests/support/child_process.h"

namespace vq::test {
namespace {

HANDLE Handle(std::uintptr_t process) {
  return reinterpret_cast<HANDLE>(process);
}

std::string CommandLine(const ChildStart& start) {
  std::string line = "\"" + start.program + "\"";
  // Each argument is wrapped in double quotes so that an argument containing spaces stays one
  // argument.
  for (const std::string& argument : start.arguments) line += " \"" + argument + "\"";
  return line;
}

}  // namespace

ChildProcess::ChildProcess(const ChildStart& start) {
  // The child inherits the test's environment, with these entries added.
  for (const std::string& entry : start.environment) {
    const std::size_t equals = entry.find('=');
    SetEnvironmentVariableA(entry.substr(0, equals).c_str(), entry.substr(equals + 1).c_str());
  }
  STARTUPINFOA startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  std::string command = CommandLine(start);
  // The command line is passed as a writable buffer because CreateProcessA may modify it.
  if (!CreateProcessA(start.program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr,
                      start.directory.empty() ? nullptr : start.directory.c_str(), &startup,
                      &process)) {
    return;
  }
  // Only the process handle is kept; the thread handle is closed at once.
  CloseHandle(process.hThread);
  process_ = reinterpret_cast<std::uintptr_t>(process.hProcess);
  id_ = process.dwProcessId;
}

ChildProcess::~ChildProcess() {
  if (!Started()) return;
  if (!WaitForExit(0)) static_cast<void>(Stop(1000));
  CloseHandle(Handle(process_));
}

std::optional<int> ChildProcess::WaitForExit(int wait_ms) {
  if (!Started() || exit_code_) return exit_code_;
  if (WaitForSingleObject(Handle(process_), static_cast<DWORD>(wait_ms)) != WAIT_OBJECT_0) {
    return std::nullopt;
  }
  DWORD code = 0;
  GetExitCodeProcess(Handle(process_), &code);
  // An exit code of 0xFFFFFFFF becomes -1 through this cast, matching the signed codes the POSIX
  // side reports.
  exit_code_ = static_cast<int>(code);
  return exit_code_;
}

std::string ChildProcess::ReadOutput(int) {
  return {};
}

std::optional<int> ChildProcess::Stop(int wait_ms) {
  if (!Started()) return std::nullopt;
  if (WaitForExit(0)) return exit_code_;
  // Because termination is forced, Stop returns nullopt even though the wait caches the exit code
  // 1.
  TerminateProcess(Handle(process_), 1);
  static_cast<void>(WaitForExit(wait_ms));
  return std::nullopt;
}

}  // namespace vq::test
