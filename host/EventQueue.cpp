/*
 * Tasks move through two lists: post fills one under the lock, and drain swaps it out and runs it
 * on its caller's thread.
 */
#include "host/EventQueue.h"

#include <chrono>

namespace host {

void EventQueue::post(Task task) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    pending_.push_back(std::move(task));
  }
  posted_.notify_one();
}

int EventQueue::drain() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    if (pending_.empty()) return 0;
    // Swapped out so that the tasks run with the lock released: a task that posts would otherwise
    // deadlock on the mutex.
    running_.swap(pending_);
  }
  int count = 0;
  for (Task& task : running_) {
    ++count;
    task();
  }
  running_.clear();
  return count;
}

bool EventQueue::empty() const {
  std::lock_guard<std::mutex> lock(mutex_);
  return pending_.empty();
}

void EventQueue::waitFor(int timeoutMs) {
  std::unique_lock<std::mutex> lock(mutex_);
  posted_.wait_for(lock, std::chrono::milliseconds(timeoutMs), [this] { return !pending_.empty(); });
}

}  // namespace host
