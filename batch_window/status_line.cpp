#include "batch_window/status_line.h"

#include <algorithm>
#include <cmath>
#include <string>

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
  if (facts.left_seconds && facts.done < facts.total) add(TimeLeftPiece(*facts.left_seconds));
  return line;
}

Text TitleWithProgress(std::int64_t done, std::int64_t total) {
  if (total <= 0) return BatchWindowTitle();
  return TextJoin({BatchWindowTitle(), " (", Fraction(done, total), ")"});
}

std::optional<std::int64_t> EstimateLeft(std::int64_t settled, double elapsed_seconds,
                                         std::int64_t left) {
  if (settled <= 0 || left < 0 || !(elapsed_seconds >= 0)) return std::nullopt;
  return static_cast<std::int64_t>(
      std::ceil(elapsed_seconds / static_cast<double>(settled) * static_cast<double>(left)));
}

Text RunSummary::Shown() const {
  Text shown = SummaryCounts(tally.found, tally.failed, tally.more);
  if (more_plates.empty()) return shown;
  shown = TextJoin({shown, "\n", MorePlatesIntro()});
  // The table holds them all; the summary names the first few.
  constexpr std::size_t kNamed = 20;
  for (std::size_t i = 0; i < more_plates.size() && i < kNamed; ++i) {
    shown = TextJoin({shown, i == 0 ? Text() : ListSeparator(), more_plates[i]});
  }
  return more_plates.size() > kNamed ? TextJoin({shown, ListSeparator(), "..."}) : shown;
}

RunSummary Summarize(const BatchModel& model) {
  RunSummary summary;
  summary.tally = model.Tally();
  std::vector<const BatchRow*> more;
  for (std::size_t i = 0; i < model.RowCount(); ++i) {
    if (model.Row(i).change == Change::kMore) more.push_back(&model.Row(i));
  }
  // The largest rise first, then list order.
  std::stable_sort(more.begin(), more.end(),
                   [](const BatchRow* a, const BatchRow* b) { return a->delta > b->delta; });
  for (const BatchRow* row : more) {
    summary.more_plates.push_back(
        TextJoin({row->plate, " (", CellText(*row, Column::kChange), ")"}));
  }
  return summary;
}

}  // namespace vq::batch
