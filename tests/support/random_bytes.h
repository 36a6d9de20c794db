// Random byte strings for the tests that feed a parser garbage: the same seed gives the same
// strings on every platform and every run, so a failure can be repeated.
#pragma once

#include <cstddef>
#include <random>
#include <string>

namespace vq::test {

class RandomBytes {
 public:
  explicit RandomBytes(unsigned seed) : random_(seed) {}

  // A string of 0 to `longest` bytes, each of any value, zero included.
  [[nodiscard]] std::string Next(int longest) {
    std::uniform_int_distribution<int> size(0, longest);
    std::string bytes(static_cast<std::size_t>(size(random_)), '\0');
    for (char& c : bytes) c = static_cast<char>(byte_(random_));
    return bytes;
  }

 private:
  std::mt19937 random_;
  std::uniform_int_distribution<int> byte_{0, 255};
};

}  // namespace vq::test
