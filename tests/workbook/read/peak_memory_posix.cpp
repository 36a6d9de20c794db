#include <fstream>
#include <sstream>
#include <string>

#include "tests/workbook/read/peak_memory.h"

namespace vq::test {

namespace {

// A "VmHWM:  1234 kB"-style line of /proc/self/status, in bytes.
std::optional<std::uint64_t> StatusBytes(const std::string& field) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (!line.starts_with(field + ":")) continue;
    std::istringstream value(line.substr(field.size() + 1));
    std::uint64_t kilobytes = 0;
    if (value >> kilobytes) return kilobytes * 1024;
  }
  return std::nullopt;
}

// Resets the peak to the present resident size ("5" to clear_refs, Linux 4.0 and later).
bool ResetPeak() {
  std::ofstream clear("/proc/self/clear_refs");
  clear << "5";
  clear.flush();
  return clear.good();
}

}  // namespace

PeakMemory::PeakMemory() {
  baseline_ = ResetPeak() ? StatusBytes("VmRSS") : StatusBytes("VmHWM");
}

std::optional<std::uint64_t> PeakMemory::Growth() const {
  const std::optional<std::uint64_t> peak = StatusBytes("VmHWM");
  if (!peak || !baseline_) return std::nullopt;
  return *peak > *baseline_ ? *peak - *baseline_ : 0;
}

}  // namespace vq::test
