// What counts as a usable count on the service's page. The page is plain HTTP, so whatever stands
// between its markers may be anything: only a plain decimal number is taken.
#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace vq::list {

// Counts longer than this many digits are not believed (no plate has a billion violations).
inline constexpr std::size_t kCountDigitLimit = 9;

// The number `shown` holds: ASCII digits only, after spaces and tabs around them are trimmed;
// leading zeros are read away ("007" is 7). Nothing for anything else: empty, words, signs,
// control characters, a line break inside, more than kCountDigitLimit digits. Pure, any thread.
[[nodiscard]] std::optional<std::int64_t> UsableCount(std::string_view shown);

}  // namespace vq::list
