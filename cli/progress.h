// The live progress line on a terminal: done/total, the plate being asked, a countdown while the
// rate limit is waited out, and the time left. Only shown when standard error is a terminal.
#pragma once

#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>
#include <thread>

#include "cli/console.h"
#include "list_engine/list_run.h"
#include "list_engine/pacing.h"

namespace vq::cli {

using list::Clock;

// What the line shows, and the line itself. Any thread.
class Progress {
 public:
  Progress(std::int64_t total, std::int64_t done_before, Clock::time_point start);

  void Asking(const std::string& plate_utf8);
  void Settled();
  void Waiting(Clock::time_point until, bool rate_limit);

  // "12/100  京A12345  rate limit: 27 s  ~3 min left"
  [[nodiscard]] std::string Line(Clock::time_point now) const;

 private:
  mutable std::mutex mutex_;
  std::int64_t total_;
  std::int64_t done_;
  std::int64_t done_this_run_ = 0;
  Clock::time_point start_;
  std::string plate_;
  std::optional<Clock::time_point> wait_until_;
  bool rate_limit_ = false;
};

// Feeds a Progress from a list run.
class ProgressOfRun final : public list::RunObserver {
 public:
  explicit ProgressOfRun(Progress& progress) : progress_(progress) {}
  void Asking(const list::ListedPlate& plate) override;
  void Waiting(const list::ListedPlate& plate, Clock::time_point until, bool rate_limit) override;
  void Recorded(const list::ListedPlate& plate, const list::Settled& settled) override;

 private:
  Progress& progress_;
};

// Everything a run writes to the terminal goes through here, so that the progress line is cleared
// before a message or record and drawn again after it. With `live` false (standard error is no
// terminal) no line is ever drawn. Any thread.
class Terminal {
 public:
  explicit Terminal(bool live) : live_(live) {}
  ~Terminal();  // clears the line and stops redrawing
  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // From now on (when live) the line shows `progress`, redrawn four times a second; `progress`
  // outlives this. Once only.
  void Show(const Progress& progress);

  bool Write(Stream stream, std::string_view utf8);

 private:
  void Redraw();  // with mutex_ held
  void Clear();   // with mutex_ held

  const bool live_;
  const Progress* progress_ = nullptr;
  std::mutex mutex_;
  std::condition_variable ending_;
  bool ending_now_ = false;
  std::size_t shown_ = 0;  // characters of the line on screen
  std::thread ticker_;
};

}  // namespace vq::cli
