#include <cstdio>
#include <fstream>
#include <string>

#include "tests/web/peak_memory.h"

namespace vq::test {
namespace {

// A "Name:   123 kB" line of /proc/self/status, in bytes.
std::size_t StatusBytes(const std::string& name) {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind(name + ":", 0) == 0) return std::stoul(line.substr(name.size() + 1)) * 1024;
  }
  return 0;
}

}  // namespace

std::size_t ResidentBytes() {
  return StatusBytes("VmRSS");
}

std::size_t PeakResidentBytes() {
  return StatusBytes("VmHWM");
}

void ResetPeakResident() {
  std::ofstream("/proc/self/clear_refs") << "5";  // 5: reset the high-water mark to the current
}

}  // namespace vq::test
