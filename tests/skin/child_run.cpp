#include "tests/skin/child_run.h"

namespace vq::test {

ChildOutcome RunChild(const ChildStart& run, int seconds) {
  constexpr int kStepMs = 100;
  ChildOutcome outcome;
  ChildStart start = run;
  // The fatal text reaches standard error in the locale's encoding: UTF-8 (Linux; Windows programs
  // do not read the variable). The test's own entries come after, so they still win.
  start.environment.insert(start.environment.begin(), "LC_ALL=C.UTF-8");
  ChildProcess child(start);
  if (!child.Started()) return outcome;
  outcome.started = true;
  std::string output;
  for (int waited_ms = 0; waited_ms <= seconds * 1000; waited_ms += kStepMs) {
    output += child.ReadOutput(0);
    if (std::string message = AnswerFatalBox(child, output); !message.empty()) {
      outcome.fatal_message = std::move(message);
    }
    if (const auto code = child.WaitForExit(kStepMs)) {
      outcome.finished = true;
      outcome.exit_code = *code;
      break;
    }
  }
  // What it wrote just before its end; the child that did not end is killed with `child`.
  output += child.ReadOutput(0);
  if (outcome.fatal_message.empty()) outcome.fatal_message = AnswerFatalBox(child, output);
  return outcome;
}

}  // namespace vq::test
