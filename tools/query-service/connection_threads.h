// The server's task queue: one thread for each connection being served, up to a cap.
#pragma once

#include <httplib.h>

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace query_service {

// A connection holds its thread for as long as it stays open, idle or not; with a fixed handful
// of threads a few idle clients would hold every real query back. Threads are started as the
// connections come, kept for the next ones, and never more than `max_threads`; past that,
// connections wait their turn.
class ConnectionThreads final : public httplib::TaskQueue {
 public:
  explicit ConnectionThreads(std::size_t max_threads) : max_threads_(max_threads) {}
  ~ConnectionThreads() override { shutdown(); }

  void enqueue(std::function<void()> task) override;
  void shutdown() override;  // serves what is queued, then joins every thread

 private:
  void Serve();

  const std::size_t max_threads_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<std::function<void()>> tasks_;
  std::vector<std::thread> threads_;
  std::size_t idle_ = 0;
  bool stopping_ = false;
};

}  // namespace query_service
