#pragma once
// Work started ahead on threads of its own, each piece under a key, its
// result taken out later by the main thread: the common part of preparing
// pictures (ImagePreparer) and sounds (SoundPreparer) before they are asked
// for.
//
// A piece's work must touch only plain data: it runs on a worker and fills a
// slot of its own; the main thread takes the result out under the slot's
// lock. Taking a piece no worker has reached does its work on the spot;
// dropping one cancels it; the destructor drops what has not started and
// waits for what runs. Every member is for the main thread only.
#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

#include "host/EventQueue.h"
#include "host/WorkerPool.h"
#include "runtime/Error.h"

namespace host {

template <typename Result>
class Preparations {
 public:
  using Work = std::function<Result()>;

  explicit Preparations(int threadCount) : workers_(unusedResults_, threadCount) {}
  ~Preparations() { clear(); }
  Preparations(const Preparations&) = delete;
  Preparations& operator=(const Preparations&) = delete;

  // Starts `work` under `key` (a key under way or finished is left as it is).
  void start(const std::string& key, Work work) {
    if (slots_.count(key)) return;
    auto slot = add(key);
    slot->work = std::move(work);
    workers_.run([slot] { run(*slot); });
  }
  // Keeps `key` as failed with `error`, as if its work had thrown it.
  void fail(const std::string& key, std::string error) {
    if (slots_.count(key)) return;
    auto slot = add(key);
    slot->error = std::move(error);
    slot->state = State::Finished;
  }
  // Under way or finished, and not yet taken or dropped.
  bool isPrepared(const std::string& key) const { return slots_.count(key) != 0; }
  // Prepared, and its work over (failed ones too).
  bool isFinished(const std::string& key) const {
    auto found = slots_.find(key);
    return found != slots_.end() && finished(*found->second);
  }
  // The keys whose work is over, in the order they were started.
  std::vector<std::string> finishedKeys() const {
    std::vector<std::string> keys;
    for (const std::string& key : order_) {
      if (finished(*slots_.at(key))) keys.push_back(key);
    }
    return keys;
  }
  // The oldest key held; nothing when none is.
  std::optional<std::string> oldest() const {
    return order_.empty() ? std::nullopt : std::optional<std::string>(order_.front());
  }
  std::size_t count() const { return slots_.size(); }
  // Takes the result out; work still running is waited for, work not yet
  // started is done here. Nothing when `key` was not prepared. Throws
  // rt::Error with the work's message when it failed. Either way the key is
  // no longer prepared.
  std::optional<Result> take(const std::string& key) {
    auto found = slots_.find(key);
    if (found == slots_.end()) return std::nullopt;
    std::shared_ptr<Slot> slot = found->second;
    forget(key);
    std::unique_lock<std::mutex> lock(slot->mutex);
    if (slot->state == State::Queued) {
      // No worker has reached it: waiting for one would only add their queue.
      slot->state = State::Running;
      lock.unlock();
      return slot->work();
    }
    slot->done.wait(lock, [&] { return slot->state == State::Finished; });
    if (!slot->result) throw rt::Error(slot->error);
    return std::move(slot->result);
  }
  // Forgets one key or all; work under way finishes and its result is dropped.
  void drop(const std::string& key) {
    auto found = slots_.find(key);
    if (found == slots_.end()) return;
    cancel(*found->second);
    forget(key);
  }
  void clear() {
    for (auto& [key, slot] : slots_) cancel(*slot);
    slots_.clear();
    order_.clear();
  }

 private:
  enum class State { Queued, Running, Finished };
  struct Slot {
    Work work;  // written before the work starts, read-only afterwards
    std::mutex mutex;
    std::condition_variable done;
    State state = State::Queued;
    std::optional<Result> result;
    std::string error;
  };

  std::shared_ptr<Slot> add(const std::string& key) {
    auto slot = std::make_shared<Slot>();
    slots_[key] = slot;
    order_.push_back(key);
    return slot;
  }
  static bool finished(Slot& slot) {
    std::lock_guard<std::mutex> lock(slot.mutex);
    return slot.state == State::Finished;
  }
  static void run(Slot& slot) {
    {
      std::lock_guard<std::mutex> lock(slot.mutex);
      if (slot.state != State::Queued) return;  // taken or dropped meanwhile
      slot.state = State::Running;
    }
    std::optional<Result> result;
    std::string error;
    try {
      result = slot.work();
    } catch (const std::exception& failure) {
      error = failure.what();
    }
    {
      std::lock_guard<std::mutex> lock(slot.mutex);
      slot.result = std::move(result);
      slot.error = std::move(error);
      slot.state = State::Finished;
    }
    slot.done.notify_all();
  }
  static void cancel(Slot& slot) {
    std::lock_guard<std::mutex> lock(slot.mutex);
    if (slot.state == State::Queued) slot.state = State::Finished;  // its job returns at once
  }
  void forget(const std::string& key) {
    slots_.erase(key);
    order_.erase(std::remove(order_.begin(), order_.end(), key), order_.end());
  }

  std::map<std::string, std::shared_ptr<Slot>> slots_;
  std::vector<std::string> order_;  // oldest first
  EventQueue unusedResults_;        // the jobs post nothing: each fills its slot
  WorkerPool workers_;              // last: its threads stop before the slots go
};

}  // namespace host
