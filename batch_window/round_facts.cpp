#include "batch_window/round_facts.h"

#include <charconv>
#include <cstdint>
#include <optional>

namespace vq::batch {
namespace {

std::optional<std::int64_t> WholeNumber(const Text& text) {
  const std::string_view digits = text.View();
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  if (digits.empty() || error != std::errc() || end != digits.data() + digits.size() || value < 0)
    return std::nullopt;
  return value;
}

}  // namespace

RoundFacts CompareCounts(const PreviousCheck& before, const Text& now) {
  RoundFacts facts;
  facts.previous = before;
  const auto was = before.known ? WholeNumber(before.count) : std::nullopt;
  const auto is = WholeNumber(now);
  if (!was || !is) return facts;
  facts.delta = *is - *was;
  facts.change = facts.delta > 0 ? Change::kMore : facts.delta < 0 ? Change::kFewer : Change::kSame;
  return facts;
}

RoundFacts RoundFactsOfCheck(const Text& count) {
  return CompareCounts(PreviousCheck{}, count);
}

}  // namespace vq::batch
