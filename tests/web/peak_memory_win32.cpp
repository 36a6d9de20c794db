/*
 * Reads the working set and its peak through GetProcessMemoryInfo on each call; ResetPeakResident
 * does nothing, so the peak always runs from process start.
 */
#include <windows.h>
// After windows.h, which it builds on.
#include <psapi.h>

#include "tests/web/peak_memory.h"

namespace vq::test {
namespace {

PROCESS_MEMORY_COUNTERS Counters() {
  PROCESS_MEMORY_COUNTERS counters{};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), &counters, sizeof counters);
  return counters;
}

}  // namespace

std::size_t ResidentBytes() {
  return Counters().WorkingSetSize;
}

std::size_t PeakResidentBytes() {
  return Counters().PeakWorkingSetSize;
}

void ResetPeakResident() {}

}  // namespace vq::test
