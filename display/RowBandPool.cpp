#include "display/RowBandPool.h"

#include <sched.h>

#include <algorithm>

namespace display {

namespace {

// Bands thinner than this are not worth a thread.
constexpr int kFewestRowsPerBand = 8;
// At most this many threads besides the caller: past it the memory
// bandwidth, not the arithmetic, limits a frame.
constexpr int kMostThreads = 7;
// Rounds of checking before a thread sleeps: an operation usually follows
// the last one within a few microseconds, and sleeping and waking again
// costs more than that.
constexpr int kSpinRounds = 2000;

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
  stopping_.store(true, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

int RowBandPool::bandCount(int rows, int64_t pixels) const {
  if (!enabled() || threadCount_ == 0 || pixels < smallestSplit_.load(std::memory_order_relaxed)) return 1;
  return std::min(threadCount_ + 1, rows / kFewestRowsPerBand);
}

void RowBandPool::startThreads() {
  threads_.reserve(threadCount_);
  for (int i = 1; i <= threadCount_; ++i) threads_.emplace_back([this, i] { workLoop(i); });
}

void RowBandPool::runBands(int top, int bottom, int bands, BandCall call, void* context) {
  if (threads_.empty()) startThreads();
  call_ = call;
  context_ = context;
  top_ = top;
  rows_ = bottom - top;
  bands_ = bands;
  // Every thread answers every split (those without a band at once), so none
  // is still reading this split's fields when the next one writes them.
  pending_.store(threadCount_, std::memory_order_relaxed);
  generation_.fetch_add(1, std::memory_order_release);
  generation_.notify_all();
  drawBand(0);
  for (int round = 0; round < kSpinRounds && pending_.load(std::memory_order_acquire) != 0; ++round) pause();
  for (int left = pending_.load(std::memory_order_acquire); left != 0; left = pending_.load(std::memory_order_acquire)) {
    pending_.wait(left, std::memory_order_acquire);
  }
}

void RowBandPool::drawBand(int band) {
  if (band >= bands_) return;
  const int from = top_ + static_cast<int>(static_cast<int64_t>(rows_) * band / bands_);
  const int to = top_ + static_cast<int>(static_cast<int64_t>(rows_) * (band + 1) / bands_);
  if (from < to) call_(context_, from, to);
}

void RowBandPool::workLoop(int index) {
  uint32_t seen = 0;
  for (;;) {
    uint32_t now = generation_.load(std::memory_order_acquire);
    for (int round = 0; round < kSpinRounds && now == seen; ++round) {
      pause();
      now = generation_.load(std::memory_order_acquire);
    }
    while (now == seen) {
      generation_.wait(seen, std::memory_order_acquire);
      now = generation_.load(std::memory_order_acquire);
    }
    seen = now;
    if (stopping_.load(std::memory_order_relaxed)) return;
    drawBand(index);
    if (pending_.fetch_sub(1, std::memory_order_acq_rel) == 1) pending_.notify_one();
  }
}

}  // namespace display
