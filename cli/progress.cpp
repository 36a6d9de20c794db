/*
 * Keeps a list run's counts under a mutex, turns them into one progress line and draws it on
 * standard error. ProgressOfRun forwards the run's events into Progress. Terminal's ticker thread,
 * started once by Show, redraws every 250 ms, while Write clears the line, writes and redraws
 * under the same mutex, so text and line never interleave. The destructor stops the ticker, whose
 * last act is clearing the line.
 */
#include "cli/progress.h"

#include <chrono>

#include "text/gbk_utf8.h"

namespace vq::cli {
namespace {

// Rounds seconds up, then minutes up: 90 s gives "90 s", 150 s gives (150+59)/60 = "3 min", and
// 7300 s gives "2 h 2 min".
std::string Duration(Clock::duration left) {
  const auto seconds = std::chrono::ceil<std::chrono::seconds>(left).count();
  if (seconds < 120) return std::to_string(seconds) + " s";
  if (seconds < 7200) return std::to_string((seconds + 59) / 60) + " min";
  return std::to_string(seconds / 3600) + " h " + std::to_string((seconds % 3600 + 59) / 60) +
         " min";
}

// Characters, not bytes: a Chinese character takes one place in the count (and two columns,
// which only makes the blanking generous).
std::size_t CharacterCount(const std::string& utf8) {
  std::size_t count = 0;
  // Counts each byte that is not a UTF-8 continuation byte (10xxxxxx), so a character is counted
  // once, at its lead byte.
  for (const char c : utf8) count += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
  return count;
}

constexpr auto kRedrawEvery = std::chrono::milliseconds(250);

}  // namespace

void ProgressOfRun::Asking(const list::ListedPlate& plate) {
  progress_.Asking(GbkToUtf8(FullPlate(plate)));
}

void ProgressOfRun::Waiting(const list::ListedPlate& /*plate*/, Clock::time_point until,
                            bool rate_limit) {
  progress_.Waiting(until, rate_limit);
}

void ProgressOfRun::Recorded(const list::ListedPlate& /*plate*/, const list::Settled& /*settled*/) {
  progress_.Settled();
}

Progress::Progress(std::int64_t total, std::int64_t done_before, Clock::time_point start)
    : total_(total), done_(done_before), start_(start) {}

void Progress::Asking(const std::string& plate_utf8) {
  std::lock_guard lock(mutex_);
  plate_ = plate_utf8;
  wait_until_.reset();
}

void Progress::Settled() {
  std::lock_guard lock(mutex_);
  ++done_;
  ++done_this_run_;
  wait_until_.reset();
}

void Progress::Waiting(Clock::time_point until, bool rate_limit) {
  std::lock_guard lock(mutex_);
  wait_until_ = until;
  rate_limit_ = rate_limit;
}

std::string Progress::Line(Clock::time_point now) const {
  std::lock_guard lock(mutex_);
  std::string line = std::to_string(done_) + "/" + std::to_string(total_);
  if (!plate_.empty()) line += "  " + plate_;
  // A countdown only while the wait still lies ahead; Asking and Settled reset it.
  if (wait_until_ && *wait_until_ > now) {
    line += (rate_limit_ ? "  rate limit: " : "  retry in ") + Duration(*wait_until_ - now);
  }
  // The pace comes only from plates settled in this run, not those done before: 60 s for 4 plates,
  // with 24 of 100 done, gives 15 s × 76 = 19 min.
  if (done_this_run_ > 0 && done_ < total_) {
    const auto each = (now - start_) / done_this_run_;
    line += "  ~" + Duration(each * (total_ - done_)) + " left";
  }
  return line;
}

void Terminal::Show(const Progress& progress) {
  if (!live_ || ticker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    progress_ = &progress;
  }
  // The ticker holds mutex_ while drawing; wait_for releases it during the pause, and the
  // predicate lets the destructor wake it at once.
  ticker_ = std::thread([this] {
    std::unique_lock lock(mutex_);
    while (!ending_now_) {
      Redraw();
      ending_.wait_for(lock, kRedrawEvery, [this] { return ending_now_; });
    }
    Clear();
  });
}

Terminal::~Terminal() {
  if (!ticker_.joinable()) return;
  {
    std::lock_guard lock(mutex_);
    ending_now_ = true;
  }
  ending_.notify_all();
  ticker_.join();
}

bool Terminal::Write(Stream stream, std::string_view utf8) {
  std::lock_guard lock(mutex_);
  Clear();
  const bool written = WriteText(stream, utf8);
  if (progress_ != nullptr) Redraw();
  return written;
}

void Terminal::Redraw() {
  if (progress_ == nullptr) return;
  std::string line = progress_->Line(Clock::now());
  const std::size_t length = CharacterCount(line);
  // Blanks over what is left of a longer line before: no terminal escape is needed.
  if (length < shown_) line.append(shown_ - length, ' ');
  std::string text = "\r";
  text += line;
  WriteText(Stream::kError, text);
  shown_ = length;
}

void Terminal::Clear() {
  if (shown_ == 0) return;
  // Carriage return, blanks over the line, carriage return.
  std::string blank(shown_ * 2 + 2, ' ');
  // Twice the characters plus two: 10 shown give 20 blanks between two carriage returns.
  blank.front() = '\r';
  blank.back() = '\r';
  WriteText(Stream::kError, blank);
  shown_ = 0;
}

}  // namespace vq::cli
