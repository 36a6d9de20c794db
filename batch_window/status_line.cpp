/*
 * Builds the window's status line, its title's progress, the time-left estimate and the end-of-run
 * summary as GBK Text. StatusLine starts from done/total and adds, each after a separator, only
 * the pieces whose facts hold. Summarize orders the round's risen plates by rise and turns each
 * into "plate (+N)". Shown then appends up to twenty of these after the round's counts.
 */
#include "batch_window/status_line.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "text/gbk_utf8.h"
#include "text/text_ops.h"

namespace vq::batch {
namespace {

Text Fraction(std::int64_t done, std::int64_t total) {
  return Text(std::to_string(done) + "/" + std::to_string(total));
}

}  // namespace

Text StatusLine(const StatusFacts& facts) {
  Text line = Fraction(facts.done, facts.total);
  const auto add = [&line](const Text& piece) {
    line = TextJoin({line, StatusSeparator(), piece});
  };
  if (facts.paused) add(PausedPiece());
  if (facts.rate_wait_seconds) add(RateWaitPiece(*facts.rate_wait_seconds));
  // Time left is left out once done reaches total, even while an estimate is still set.
  if (facts.left_seconds && facts.done < facts.total) add(TimeLeftPiece(*facts.left_seconds));
  if (!facts.last_unattended.Empty()) add(facts.last_unattended);
  if (!facts.schedule_broken.Empty()) add(facts.schedule_broken);
  return line;
}

Text TitleWithProgress(std::int64_t done, std::int64_t total) {
  // Zero or a negative total shows the bare title.
  if (total <= 0) return BatchWindowTitle();
  return TextJoin({BatchWindowTitle(), " (", Fraction(done, total), ")"});
}

std::optional<std::int64_t> EstimateLeft(std::int64_t settled, double elapsed_seconds,
                                         std::int64_t left) {
  // A negative or NaN elapsed fails the !(>= 0) test. Example: 10 settled in 50 seconds with 7
  // left gives 50 / 10 × 7 = 35 seconds. A pace giving 3.5 rounds up to 4.
  if (settled <= 0 || left < 0 || !(elapsed_seconds >= 0)) return std::nullopt;
  return static_cast<std::int64_t>(
      std::ceil(elapsed_seconds / static_cast<double>(settled) * static_cast<double>(left)));
}

Text RunSummary::Shown() const {
  Text shown = SummaryCounts(round, stopped);
  if (more_plates.empty()) return shown;
  shown = TextJoin({shown, "\n", MorePlatesIntro()});
  // The table holds them all; the summary names the first few.
  constexpr std::size_t kNamed = 20;
  for (std::size_t i = 0; i < more_plates.size() && i < kNamed; ++i) {
    shown = TextJoin({shown, i == 0 ? Text() : ListSeparator(), more_plates[i]});
  }
  // With 25 risen plates, the first 20 are named, then "...".
  return more_plates.size() > kNamed ? TextJoin({shown, ListSeparator(), "..."}) : shown;
}

RunSummary Summarize(list::RoundSummary round, bool stopped) {
  RunSummary summary;
  summary.stopped = stopped;
  std::vector<const list::PlateRise*> risen;
  // The pointers point into round.risen. They are sorted and used before round is moved into the
  // summary at the end, which would leave them dangling.
  for (const list::PlateRise& rise : round.risen) risen.push_back(&rise);
  const auto rise_of = [](const list::PlateRise* rise) {
    return rise->now.count - rise->previous.count;
  };
  // The largest rise first, then the order they were checked in.
  std::stable_sort(
      risen.begin(), risen.end(),
      [&](const list::PlateRise* a, const list::PlateRise* b) { return rise_of(a) > rise_of(b); });
  for (const list::PlateRise* rise : risen) {
    summary.more_plates.push_back(TextJoin({Utf8ToGbk(list::PlateAndWho(rise->plate, rise->who)),
                                            " (+", Text(std::to_string(rise_of(rise))), ")"}));
  }
  summary.round = std::move(round);
  return summary;
}

}  // namespace vq::batch
