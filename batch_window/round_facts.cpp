/*
 * Turns a plate's earlier found check and this round's count into what its row shows.
 */
#include "batch_window/round_facts.h"

#include <string>

namespace vq::batch {

PreviousCheck ShownCheck(const std::optional<list::Check>& check) {
  if (!check) return {};
  return {true, Text(std::to_string(check->count)), check->at};
}

RoundFacts RoundFactsOf(const std::optional<list::Check>& before, std::optional<std::int64_t> now) {
  RoundFacts facts;
  facts.previous = ShownCheck(before);
  if (!before || !now) return facts;
  // For example, 3 before and 5 now gives delta 2 and kMore; a failed check (no `now`) keeps only
  // `previous`.
  facts.delta = *now - before->count;
  facts.change = facts.delta > 0 ? Change::kMore : facts.delta < 0 ? Change::kFewer : Change::kSame;
  return facts;
}

}  // namespace vq::batch
