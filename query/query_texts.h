// The texts every front end shows for an answer, as GBK bytes.
#pragma once

#include "text/text.h"

namespace vq {

// "<province><plate> 共有 <count> 条违章". A count longer than 24 bytes is cut at a character's
// edge and marked with an ellipsis: no real count is that long, and a short line stays cheap to
// lay out. Any thread.
[[nodiscard]] Text ResultLine(const Text& province, const Text& plate, const Text& count);

// 请于 30 秒之后再次查询！ — what the rate-limit page is answered with.
[[nodiscard]] Text RateLimitMessage();

}  // namespace vq
