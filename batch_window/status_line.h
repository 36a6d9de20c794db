// The status line under the table, the title's progress and the summary at a run's end.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "batch_window/batch_model.h"
#include "list_engine/round_summary.h"
#include "text/text.h"

namespace vq::batch {

struct StatusFacts {
  std::int64_t done = 0;
  std::int64_t total = 0;
  bool paused = false;
  std::optional<std::int64_t> rate_wait_seconds;  // while the rate limit is waited out
  std::optional<std::int64_t> left_seconds;       // once there is something to estimate from
  Text last_unattended;  // between runs: 上次自动查询：…, when the list has run unattended
  Text schedule_broken;  // the list's daily run starts a program or names a list not there
};

// 23/120 · 限流等待 25 秒 · 预计剩余 4 分钟 (the pieces that hold); 120/120 · 上次自动查询：….
[[nodiscard]] Text StatusLine(const StatusFacts& facts);

// 违章批量查询 (23/120); the bare title when there is no list.
[[nodiscard]] Text TitleWithProgress(std::int64_t done, std::int64_t total);

// The time the rest of a run will take, from its pace so far: `settled` plates in
// `elapsed_seconds`, `left` to go. None before the first is settled.
[[nodiscard]] std::optional<std::int64_t> EstimateLeft(std::int64_t settled, double elapsed_seconds,
                                                       std::int64_t left);

// The run's end: its round's counts, and the plates with more violations than last time, the
// largest rise first.
struct RunSummary {
  list::RoundSummary round;
  std::vector<Text> more_plates;  // GBK, with their "+N"
  bool stopped = false;           // stopped before every plate was asked
  [[nodiscard]] Text Shown() const;
};

[[nodiscard]] RunSummary Summarize(list::RoundSummary round, bool stopped = false);

}  // namespace vq::batch
