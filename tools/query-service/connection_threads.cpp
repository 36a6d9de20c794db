/*
 * Serves the library's connection tasks. enqueue either wakes a waiting thread or starts a new one
 * running Serve, and Serve takes tasks until the queue is stopping and empty. One mutex guards all
 * the shared state.
 */
#include "connection_threads.h"

#include <utility>

namespace query_service {

void ConnectionThreads::enqueue(std::function<void()> task) {
  std::lock_guard lock(mutex_);
  if (stopping_) return;
  tasks_.push_back(std::move(task));
  // A thread is started only when the waiting threads are fewer than the queued tasks and the cap
  // is not reached; e.g. with 1 idle and 2 tasks, a new thread is added.
  if (idle_ >= tasks_.size() || threads_.size() >= max_threads_) {
    wake_.notify_one();
    return;
  }
  threads_.emplace_back([this] { Serve(); });
}

void ConnectionThreads::shutdown() {
  std::vector<std::thread> threads;
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    // The threads are taken out under the lock and joined after it is released, since Serve needs
    // the mutex to finish.
    threads.swap(threads_);
  }
  wake_.notify_all();
  for (std::thread& thread : threads) thread.join();
}

void ConnectionThreads::Serve() {
  std::unique_lock lock(mutex_);
  for (;;) {
    ++idle_;
    wake_.wait(lock, [this] { return stopping_ || !tasks_.empty(); });
    --idle_;
    // Queued tasks are still served after a stop; a thread leaves only once the queue is empty.
    if (tasks_.empty()) return;  // stopping, and nothing left to serve
    std::function<void()> task = std::move(tasks_.front());
    tasks_.pop_front();
    lock.unlock();
    task();
    lock.lock();
  }
}

}  // namespace query_service
