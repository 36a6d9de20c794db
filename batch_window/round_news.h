// What an unattended run has to tell the desktop: the plates it found with more violations than
// at their previous check, the largest rise first, and those that got no usable answer. Nothing
// when nothing changed. Any thread.
#pragma once

#include <optional>

#include "list_engine/round_summary.h"
#include "text/text.h"

namespace vq::batch {

struct DesktopNews {
  Text title;  // GBK: 2 辆车有新违章
  Text body;   // GBK: 京A12345 (+2)、京B67890 (+1)；1 辆查询失败
};

[[nodiscard]] std::optional<DesktopNews> NewsOfRun(const list::RoundSummary& asked);

}  // namespace vq::batch
