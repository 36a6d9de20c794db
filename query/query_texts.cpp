/*
 * Formats the result line and the rate-limit text that are shown for an answer.
 */
#include "query/query_texts.h"

#include "text/text_ops.h"

namespace vq {
namespace {

constexpr std::int64_t kShownCountBytes = 24;

Text ShownCount(const Text& count) {
  if (TextLength(count) <= kShownCountBytes) return count;
  std::int64_t kept = 0;
  while (kept < kShownCountBytes) {
    // A byte of 0x80 or more is taken as the lead byte of a two-byte character; with 23 bytes kept
    // and a lead byte next, the cut stays at 23.
    const std::int64_t character = count.At(static_cast<std::size_t>(kept)) >= 0x80 ? 2 : 1;
    if (kept + character > kShownCountBytes) break;
    kept += character;
  }
  return TextJoin({TextLeft(count, kept), "…"});
}

}  // namespace

Text ResultLine(const Text& province, const Text& plate, const Text& count) {
  return TextJoin({province, plate, " 共有 ", ShownCount(count), " 条违章"});
}

Text RateLimitMessage() {
  return "请于 30 秒之后再次查询！";
}

}  // namespace vq
