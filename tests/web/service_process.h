// The built query-service program, started for a test and stopped with it.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/support/child_process.h"

namespace vq::test {

class ServiceProcess {
 public:
  // Starts `program` with "--listen 127.0.0.1:0" and `arguments`, and waits (a few seconds at
  // most) for the port it prints. Port() is 0 when it did not start.
  ServiceProcess(const std::string& program, const std::vector<std::string>& arguments);

  [[nodiscard]] std::uint16_t Port() const { return port_; }

  // Asks it to end and waits; its exit code, or -1 when it did not exit on its own.
  int Stop();

 private:
  ChildProcess child_;
  std::uint16_t port_ = 0;
};

}  // namespace vq::test
