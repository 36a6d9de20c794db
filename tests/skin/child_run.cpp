#include "tests/skin/child_run.h"

namespace vq::test {

ChildOutcome RunChild(const ChildStart& run, int seconds) {
  constexpr int kStepMs = 100;
  ChildOutcome outcome;
  ChildProcess child(run);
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
