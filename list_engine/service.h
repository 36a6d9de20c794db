// One query to the service, as the window sends it: the same form body, request and reading of
// the answer page.
#pragma once

#include <cstdint>

#include "list_engine/pacing.h"
#include "text/text.h"
#include "web/exchange_stop.h"

namespace vq::list {

// Posts the query for `plate` (GBK, after the province) of province row `province_index` to
// `endpoint`. kStopped when `stop` ended the exchange. Blocks for the whole exchange; any thread.
[[nodiscard]] Answer AskService(const Text& endpoint, std::int32_t province_index,
                                const Text& plate, std::int32_t timeout_ms, ExchangeStop& stop);

}  // namespace vq::list
