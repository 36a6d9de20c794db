// The process's resident memory and its high-water mark, for tests that bound what a step costs.
#pragma once

#include <cstddef>

namespace vq::test {

// Resident bytes now.
[[nodiscard]] std::size_t ResidentBytes();

// The high-water mark of resident bytes since the last ResetPeakResident (Linux) or since the
// process started (Windows, which cannot reset it).
[[nodiscard]] std::size_t PeakResidentBytes();
void ResetPeakResident();

}  // namespace vq::test
