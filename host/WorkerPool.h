#pragma once
// A fixed set of background threads. `run` executes a job on a worker and
// posts its completion to an EventQueue, so results are only ever seen on the
// main thread. A job that throws reports the error's message instead.
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "host/EventQueue.h"

namespace host {

class WorkerPool {
 public:
  using Job = std::function<void()>;
  using Done = std::function<void()>;
  using Failed = std::function<void(const std::string& message)>;

  WorkerPool(EventQueue& results, int threadCount);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  void run(Job job, Done done = {}, Failed failed = {});
  int threadCount() const { return static_cast<int>(threads_.size()); }

 private:
  struct Entry {
    Job job;
    Done done;
    Failed failed;
  };
  void workLoop();
  void execute(Entry& entry);

  EventQueue& results_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Entry> jobs_;
  bool stopping_ = false;
  std::vector<std::thread> threads_;
};

}  // namespace host
