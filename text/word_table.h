// Values of an enumeration and the words that stand for them in files (records, logs): one table
// read both ways, so that writing and reading never disagree.
#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string_view>
#include <utility>

namespace vq {

template <typename Enum, std::size_t N>
using WordTable = std::array<std::pair<Enum, std::string_view>, N>;

// The word of `value`; the table's first word for a value it lacks.
template <typename Enum, std::size_t N>
[[nodiscard]] constexpr std::string_view WordOf(const WordTable<Enum, N>& table, Enum value) {
  for (const auto& [known, word] : table) {
    if (known == value) return word;
  }
  return table.front().second;
}

// The value `word` stands for; nothing for a word the table lacks.
template <typename Enum, std::size_t N>
[[nodiscard]] constexpr std::optional<Enum> ValueOfWord(const WordTable<Enum, N>& table,
                                                        std::string_view word) {
  for (const auto& [value, known] : table) {
    if (known == word) return value;
  }
  return std::nullopt;
}

}  // namespace vq
