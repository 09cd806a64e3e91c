#include "host/WorkerPool.h"

#include <exception>

namespace host {

WorkerPool::WorkerPool(EventQueue& results, int threadCount) : results_(results) {
  if (threadCount < 1) threadCount = 1;
  for (int i = 0; i < threadCount; ++i) threads_.emplace_back([this] { workLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

void WorkerPool::run(Job job, Done done, Failed failed) {
  {
    std::lock_guard<std::mutex> lock(mutex_);
    jobs_.push_back(Entry{std::move(job), std::move(done), std::move(failed)});
  }
  wake_.notify_one();
}

void WorkerPool::workLoop() {
  for (;;) {
    Entry entry;
    {
      std::unique_lock<std::mutex> lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
      // Jobs still queued at shutdown are dropped: nobody is left to see
      // their results on the main thread.
      if (stopping_) return;
      entry = std::move(jobs_.front());
      jobs_.pop_front();
    }
    execute(entry);
  }
}

void WorkerPool::execute(Entry& entry) {
  try {
    // The job (and whatever it captured) is gone before its result is
    // posted, so objects handed over to the main thread are never touched
    // by two threads at once.
    Job job = std::move(entry.job);
    job();
  } catch (const std::exception& e) {
    if (entry.failed) {
      results_.post([failed = std::move(entry.failed), message = std::string(e.what())] { failed(message); });
    }
    return;
  } catch (...) {
    if (entry.failed) results_.post([failed = std::move(entry.failed)] { failed("unknown error"); });
    return;
  }
  if (entry.done) results_.post(std::move(entry.done));
}

}  // namespace host
