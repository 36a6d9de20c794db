// How long a window's thread goes without taking its events: a thread of the probe's own posts a
// small call to it every period, stamped with the time it was posted, and each call records how
// late it ran. The longest lateness is the longest stall. Portable: the caller says how a call
// reaches the window's thread (Qt's event queue, a Win32 message).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <thread>

namespace vq::bench {

struct StallFigures {
  std::int64_t posted = 0;
  std::int64_t ran = 0;
  std::chrono::microseconds longest{0};
  std::chrono::microseconds p99{0};  // 99 calls in 100 ran at most this late
  std::chrono::microseconds mean{0};
  std::chrono::milliseconds longest_at{0};  // when the longest stall began, from Start()
};

class StallProbe {
 public:
  // Puts a call in the window thread's queue; called from the probe's thread.
  using Post = std::function<void(std::function<void()>)>;

  explicit StallProbe(Post post, std::chrono::microseconds period = std::chrono::milliseconds(2));
  ~StallProbe();  // stops posting; calls still queued may run later, harmlessly
  StallProbe(const StallProbe&) = delete;
  StallProbe& operator=(const StallProbe&) = delete;

  void Start();
  // No call is posted after this returns.
  void Stop();
  // Every call posted has run: read the figures once this holds (the window's thread).
  [[nodiscard]] bool AllRan() const;
  [[nodiscard]] StallFigures Figures() const;

  struct State;

 private:
  Post post_;
  std::chrono::microseconds period_;
  std::shared_ptr<State> state_;
  std::thread poster_;
};

}  // namespace vq::bench
