#include "query/query_texts.h"

#include "text/text_ops.h"

namespace vq {
namespace {

// No count of violations is this long: a longer one is cut, at a character's edge, and marked
// with an ellipsis, so that laying out the line stays cheap on the window's thread.
constexpr std::int64_t kShownCountBytes = 24;

Text ShownCount(const Text& count) {
  if (TextLength(count) <= kShownCountBytes) return count;
  return TextJoin({TextLeftWhole(count, kShownCountBytes), "…"});
}

}  // namespace

Text ResultLine(const Text& province, const Text& plate, const Text& count) {
  return TextJoin({province, plate, " 共有 ", ShownCount(count), " 条违章"});
}

Text RateLimitMessage() {
  return "请于 30 秒之后再次查询！";
}

}  // namespace vq
