#include <windows.h>
// psapi.h needs windows.h first.
#include <psapi.h>

#include "tests/workbook/read/peak_memory.h"

namespace vq::test {

namespace {

// The peak working set; Windows cannot reset it, so growth is measured from the peak so far.
std::optional<std::uint64_t> PeakWorkingSet() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  if (!GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters)) return std::nullopt;
  return counters.PeakWorkingSetSize;
}

}  // namespace

PeakMemory::PeakMemory() : baseline_(PeakWorkingSet()) {}

std::optional<std::uint64_t> PeakMemory::Growth() const {
  const std::optional<std::uint64_t> peak = PeakWorkingSet();
  if (!peak || !baseline_) return std::nullopt;
  return *peak > *baseline_ ? *peak - *baseline_ : 0;
}

}  // namespace vq::test
