/*
 * Builds the desktop notification of an unattended run from its round summary. When nothing rose,
 * it gives a failures-only title. Otherwise it gives a rise title, up to five plates in
 * Summarize's order, a count of the rest, and any failures.
 */
#include "batch_window/round_news.h"

#include <cstddef>
#include <utility>

#include "batch_window/batch_texts.h"
#include "batch_window/status_line.h"
#include "text/text_ops.h"

namespace vq::batch {
namespace {

// A notification shows a few lines; the results file has the rest.
constexpr std::size_t kNamedPlates = 5;

}  // namespace

std::optional<DesktopNews> NewsOfRun(const list::RoundSummary& asked) {
  if (asked.more == 0 && asked.failed == 0) return std::nullopt;
  DesktopNews news;
  if (asked.more == 0) {
    news.title = FailedNewsTitle(asked.failed);
    news.body = FailedNewsBody();
    return news;
  }
  news.title = RisenNewsTitle(asked.more);
  const RunSummary summary = Summarize(asked);
  for (std::size_t i = 0; i < summary.more_plates.size() && i < kNamedPlates; ++i) {
    // The separator goes before every plate but the first; with 7 rising plates, 5 are named and
    // MorePlatesLeftOut gets 2.
    news.body = TextJoin({news.body, i == 0 ? Text() : ListSeparator(), summary.more_plates[i]});
  }
  if (summary.more_plates.size() > kNamedPlates) {
    news.body = TextJoin({news.body, MorePlatesLeftOut(static_cast<std::int64_t>(
                                         summary.more_plates.size() - kNamedPlates))});
  }
  if (asked.failed > 0) news.body = TextJoin({news.body, FailedNewsPiece(asked.failed)});
  return news;
}

}  // namespace vq::batch
