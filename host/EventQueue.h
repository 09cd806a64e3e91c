#pragma once
// Hands work from any thread to the main thread. Worker threads `post`; the
// event loop calls `drain` once per iteration, which runs what was posted in
// posting order. A task posted while draining runs at the next drain, so a
// task that reposts itself cannot starve the loop.
#include <condition_variable>
#include <functional>
#include <mutex>
#include <vector>

namespace host {

class EventQueue {
 public:
  using Task = std::function<void()>;

  void post(Task task);
  // Runs the pending tasks; returns how many ran.
  int drain();
  bool empty() const;
  // Blocks until something is posted or `timeoutMs` passes.
  void waitFor(int timeoutMs);

 private:
  mutable std::mutex mutex_;
  std::condition_variable posted_;
  std::vector<Task> pending_;
  std::vector<Task> running_;
};

}  // namespace host
