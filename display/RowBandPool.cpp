#include "display/RowBandPool.h"

#include <sched.h>

#include <algorithm>
#include <utility>

namespace display {

namespace {

// Bands thinner than this are not worth a thread.
constexpr int kFewestRowsPerBand = 8;
// Bands per thread: enough that the caller can take over a late thread's
// share, few enough that claiming costs nothing beside drawing.
constexpr int kBandsPerThread = 4;
// At most this many threads besides the caller: a frame's large operations
// are a few hundred rows, a few bands each for eight threads.
constexpr int kMostThreads = 7;
// Rounds of checking before a thread sleeps: the next large operation of a
// frame often follows soon, and a sleeping thread is slower to wake than a
// short spin.
constexpr int kSpinRounds = 256;
// The pool's state word: the split's number, its band count and its next
// unclaimed band, 16 bits each for the counts.
constexpr int kBandsShift = 16;
constexpr int kSplitShift = 32;
constexpr uint64_t kFieldMask = 0xFFFF;

// The processors this process may run on (the machine's, or fewer when
// pinned), less the calling thread's.
int threadsBesideCaller() {
  cpu_set_t set;
  CPU_ZERO(&set);
  int processors = 1;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) processors = CPU_COUNT(&set);
  return std::clamp(processors - 1, 0, kMostThreads);
}

void pause() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#endif
}

}  // namespace

std::atomic<bool> RowBandPool::enabled_{true};
std::atomic<int64_t> RowBandPool::smallestSplit_{RowBandPool::kDefaultSmallestSplit};

RowBandPool& RowBandPool::shared() {
  static RowBandPool pool;
  return pool;
}

RowBandPool::RowBandPool() : threadCount_(threadsBesideCaller()) {}

RowBandPool::~RowBandPool() {
  if (threads_.empty()) return;
  stopping_.store(true, std::memory_order_release);
  state_.fetch_add(uint64_t(1) << kSplitShift, std::memory_order_release);
  state_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

int RowBandPool::bandCount(int rows, int64_t pixels) const {
  if (!enabled() || threadCount_ == 0 || pixels < smallestSplit_.load(std::memory_order_relaxed)) return 1;
  return std::min(kBandsPerThread * (threadCount_ + 1), rows / kFewestRowsPerBand);  // far below 2^16
}

void RowBandPool::startThreads() {
  threads_.reserve(threadCount_);
  for (int i = 0; i < threadCount_; ++i) threads_.emplace_back([this] { workLoop(); });
}

std::exception_ptr RowBandPool::runBands(int top, int bottom, int bands, BandCall call, void* context) {
  if (threads_.empty()) startThreads();
  call_ = call;
  context_ = context;
  top_ = top;
  rows_ = bottom - top;
  drawn_.store(0, std::memory_order_relaxed);
  const uint64_t split = (state_.load(std::memory_order_relaxed) >> kSplitShift) + 1;
  state_.store(split << kSplitShift | static_cast<uint64_t>(bands) << kBandsShift, std::memory_order_release);
  state_.notify_all();
  drawBands(split);
  for (int round = 0; round < kSpinRounds && drawn_.load(std::memory_order_acquire) != bands; ++round) pause();
  for (int done = drawn_.load(std::memory_order_acquire); done != bands; done = drawn_.load(std::memory_order_acquire)) {
    drawn_.wait(done, std::memory_order_acquire);
  }
  // Every band is drawn: no thread touches the failure of this split any more.
  return std::exchange(failure_, nullptr);
}

void RowBandPool::drawBand(int from, int to) noexcept {
  try {
    call_(context_, from, to);
  } catch (...) {
    const std::lock_guard<std::mutex> lock(failureLock_);
    if (!failure_) failure_ = std::current_exception();
  }
}

void RowBandPool::drawBands(uint64_t split) {
  uint64_t state = state_.load(std::memory_order_acquire);
  for (;;) {
    if (state >> kSplitShift != split) return;  // a later split: this one is drawn
    const uint32_t band = static_cast<uint32_t>(state & kFieldMask);
    const uint32_t bands = static_cast<uint32_t>((state >> kBandsShift) & kFieldMask);
    if (band >= bands) return;  // every band taken
    if (!state_.compare_exchange_weak(state, state + 1, std::memory_order_acq_rel, std::memory_order_acquire)) {
      continue;
    }
    // Claimed: the split cannot end (nor its fields change) before this band is drawn.
    const int from = top_ + static_cast<int>(static_cast<int64_t>(rows_) * band / bands);
    const int to = top_ + static_cast<int>(static_cast<int64_t>(rows_) * (band + 1) / bands);
    if (from < to) drawBand(from, to);
    if (drawn_.fetch_add(1, std::memory_order_acq_rel) + 1 == static_cast<int>(bands)) drawn_.notify_one();
    state = state_.load(std::memory_order_acquire);
  }
}

void RowBandPool::workLoop() {
  uint64_t seen = 0;
  for (;;) {
    uint64_t state = state_.load(std::memory_order_acquire);
    for (int round = 0; round < kSpinRounds && state >> kSplitShift == seen; ++round) {
      pause();
      state = state_.load(std::memory_order_acquire);
    }
    while (state >> kSplitShift == seen) {
      state_.wait(state, std::memory_order_acquire);
      state = state_.load(std::memory_order_acquire);
    }
    if (stopping_.load(std::memory_order_acquire)) return;
    seen = state >> kSplitShift;
    drawBands(seen);
  }
}

}  // namespace display
