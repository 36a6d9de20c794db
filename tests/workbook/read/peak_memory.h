// How far the process's peak resident memory rises over a stretch of a test.
#pragma once

#include <cstdint>
#include <optional>

namespace vq::test {

class PeakMemory {
 public:
  // Starts the stretch: the peak so far is reset where the system allows it.
  PeakMemory();
  // How many bytes the peak rose above the start, or nullopt when the system does not say.
  [[nodiscard]] std::optional<std::uint64_t> Growth() const;

 private:
  std::optional<std::uint64_t> baseline_;
};

}  // namespace vq::test
