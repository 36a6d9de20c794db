// The plates the benchmark asks for: distinct, spread over all 31 provinces, each of the usual
// shape (a letter, then five letters or digits, never I or O).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace vq::bench {

struct BenchPlate {
  std::int32_t province_index = 0;  // row of the province table
  std::string tail;                 // the six ASCII characters after the province
};

// The first `count` plates of a fixed sequence, so every run asks for the same ones.
[[nodiscard]] std::vector<BenchPlate> GeneratePlates(std::size_t count);

// One plate a line ("京A12345"), UTF-8, LF ends: a list file as a user writes one.
[[nodiscard]] std::string PlateListUtf8(const std::vector<BenchPlate>& plates);

// The form body the program sends for each plate, one a line (the bodies are ASCII).
[[nodiscard]] std::string FormBodyLines(const std::vector<BenchPlate>& plates);

}  // namespace vq::bench
