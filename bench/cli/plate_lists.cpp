#include "bench/cli/plate_lists.h"

#include <array>
#include <string_view>

#include "query/provinces.h"
#include "query/query_exchange.h"
#include "text/gbk_utf8.h"

namespace vq::bench {
namespace {

// Letters and digits of a plate: I and O are not used, being too like 1 and 0.
constexpr std::string_view kLetters = "ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::string_view kTailCharacters = "0123456789ABCDEFGHJKLMNPQRSTUVWXYZ";
constexpr std::size_t kTailLength = 5;
constexpr std::uint64_t kTailCombinations = 34ULL * 34 * 34 * 34 * 34;
// Spreads consecutive numbers over the whole range (odd and not a multiple of 17, so a bijection
// modulo 34^5): tails then mix letters and digits as real plates do.
constexpr std::uint64_t kSpreadFactor = 7919;
constexpr std::uint64_t kSpreadOffset = 12345;

}  // namespace

std::vector<BenchPlate> GeneratePlates(std::size_t count) {
  std::vector<BenchPlate> plates;
  plates.reserve(count);
  // Mixed radix over (province, first letter, tail number): every index gives another plate.
  const std::uint64_t provinces = kProvinceCount;
  for (std::uint64_t index = 0; index < count; ++index) {
    BenchPlate plate;
    plate.province_index = static_cast<std::int32_t>(index % provinces);
    plate.tail.push_back(kLetters[(index / provinces) % kLetters.size()]);
    std::uint64_t number =
        (index / (provinces * kLetters.size()) * kSpreadFactor + kSpreadOffset) % kTailCombinations;
    std::array<char, kTailLength> tail{};
    for (std::size_t place = kTailLength; place-- > 0; number /= kTailCharacters.size()) {
      tail[place] = kTailCharacters[number % kTailCharacters.size()];
    }
    plate.tail.append(tail.data(), tail.size());
    plates.push_back(std::move(plate));
  }
  return plates;
}

std::string PlateListUtf8(const std::vector<BenchPlate>& plates) {
  std::array<std::string, kProvinceCount> provinces;
  for (int row = 0; row < kProvinceCount; ++row) {
    provinces[static_cast<std::size_t>(row)] = GbkToUtf8(ProvinceAbbreviation(row));
  }
  std::string list;
  for (const BenchPlate& plate : plates) {
    list += provinces[static_cast<std::size_t>(plate.province_index)];
    list += plate.tail;
    list += '\n';
  }
  return list;
}

std::string FormBodyLines(const std::vector<BenchPlate>& plates) {
  std::string lines;
  for (const BenchPlate& plate : plates) {
    lines += BuildQueryBody(plate.province_index, Text(plate.tail)).View();
    lines += '\n';
  }
  return lines;
}

}  // namespace vq::bench
