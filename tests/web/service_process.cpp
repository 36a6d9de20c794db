/*
 * Starts the service child with a loopback listen address on port 0 put before the caller's
 * arguments. Reads its output in 50 ms steps until the first line arrives, and takes the port from
 * after that line's last colon.
 */
#include "tests/web/service_process.h"

#include <cstdlib>

namespace vq::test {
namespace {

constexpr int kStartWaitMs = 5000;
constexpr int kStopWaitMs = 5000;
constexpr int kReadStepMs = 50;

ChildStart ServiceStart(const std::string& program, const std::vector<std::string>& arguments) {
  ChildStart start;
  start.program = program;
  start.arguments = {"--listen", "127.0.0.1:0"};
  start.arguments.insert(start.arguments.end(), arguments.begin(), arguments.end());
  return start;
}

}  // namespace

ServiceProcess::ServiceProcess(const std::string& program,
                               const std::vector<std::string>& arguments)
    : child_(ServiceStart(program, arguments)) {
  // Its first line: "listening on 127.0.0.1:PORT".
  std::string output;
  // The loop ends once a newline arrives, once the child is not running, or after 5 s. A child
  // that prints no line leaves port_ at 0.
  for (int waited_ms = 0;
       child_.Started() && output.find('\n') == std::string::npos && waited_ms < kStartWaitMs;
       waited_ms += kReadStepMs) {
    output += child_.ReadOutput(kReadStepMs);
  }
  const std::string line = output.substr(0, output.find('\n'));
  const std::size_t colon = line.rfind(':');
  if (colon != std::string::npos) {
    port_ = static_cast<std::uint16_t>(std::strtoul(line.c_str() + colon + 1, nullptr, 10));
  }
}

int ServiceProcess::Stop() {
  // When the child's Stop gives no exit code, the result becomes -1.
  return child_.Stop(kStopWaitMs).value_or(-1);
}

}  // namespace vq::test
