#pragma once
// A fixed set of threads that draw horizontal bands of one drawing operation
// at once: the operation's rows are cut into a few bands per thread, which
// the threads and the calling thread take one by one; the caller returns
// when every band is drawn, so a thread that is slow to wake (or not given
// a processor) holds nothing up. Every pixel is worked out by the same code whichever band holds it,
// and operations still follow one another, so the pixels are the same as
// drawn on one thread.
//
// The threads are made at the first split and live as long as the process;
// a split allocates nothing. Small operations are not split: handing a band
// over costs more than drawing a few thousand pixels. One thread splits at a
// time; another that draws meanwhile draws its operation alone.
//
// A band that throws does not take a thread down: the other bands are still
// drawn, and once all of them are the first exception thrown reaches the
// caller of forEachBand; the pool splits the next operation as before.
#include <atomic>
#include <cstdint>
#include <exception>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace display {

class RowBandPool {
 public:
  // The pool the CPU drawing paths share.
  static RowBandPool& shared();

  // Whether operations are split at all (on by default); off, every
  // operation is drawn on the calling thread.
  static void setEnabled(bool enabled) { enabled_.store(enabled, std::memory_order_relaxed); }
  static bool enabled() { return enabled_.load(std::memory_order_relaxed); }
  // The fewest pixels an operation covers to be split, and the default.
  static constexpr int64_t kDefaultSmallestSplit = 4096;
  static void setSmallestSplit(int64_t pixels) { smallestSplit_.store(pixels, std::memory_order_relaxed); }
  // Threads that draw beside the caller: one fewer than the processors the
  // process may run on, at most 7; none on one processor (nothing is split).
  int threadCount() const { return threadCount_; }

  // Calls draw(top, bottom) for bands covering rows [top, bottom) (an area
  // of `pixels` pixels), on the pool's threads when it is worth it, else
  // once on this thread. What a band throws is thrown here, after every
  // band has been drawn.
  template <class Draw>
  void forEachBand(int top, int bottom, int64_t pixels, Draw&& draw) {
    const int bands = bandCount(bottom - top, pixels);
    // A second thread drawing while the pool is splitting for another (a
    // worker pool's jobs, say) draws on its own.
    if (bands <= 1 || busy_.exchange(true, std::memory_order_acquire)) {
      draw(top, bottom);
      return;
    }
    using Fn = std::remove_reference_t<Draw>;
    const std::exception_ptr failure =
        runBands(top, bottom, bands, &callDraw<Fn>, const_cast<void*>(static_cast<const void*>(&draw)));
    busy_.store(false, std::memory_order_release);
    if (failure) std::rethrow_exception(failure);
  }

  RowBandPool(const RowBandPool&) = delete;
  RowBandPool& operator=(const RowBandPool&) = delete;

 private:
  using BandCall = void (*)(void* context, int top, int bottom);
  template <class Fn>
  static void callDraw(void* context, int top, int bottom) {
    (*static_cast<Fn*>(context))(top, bottom);
  }

  RowBandPool();
  ~RowBandPool();
  // How many bands `rows` rows of `pixels` pixels are cut into (1: not split).
  int bandCount(int rows, int64_t pixels) const;
  // Draws the split and returns the first exception a band threw, if any.
  std::exception_ptr runBands(int top, int bottom, int bands, BandCall call, void* context);
  void startThreads();
  void workLoop();
  // Claims and draws bands of split `split` until none is left.
  void drawBands(uint64_t split);
  void drawBand(int from, int to) noexcept;

  static std::atomic<bool> enabled_;
  static std::atomic<int64_t> smallestSplit_;

  // The operation being split. Written only while no band of it is claimed
  // or drawing: a thread reads them after claiming a band, and the split
  // ends only when every band is drawn.
  BandCall call_ = nullptr;
  void* context_ = nullptr;
  int top_ = 0;
  int rows_ = 0;
  // The split's number, its band count and its next unclaimed band, in one
  // word: a band is claimed by moving the last on while the number is the
  // split the thread woke for and bands are left, so a thread that wakes
  // late claims nothing of a later split. Whoever claims a band draws it:
  // the caller draws what no thread has taken, and waits only for bands
  // being drawn.
  std::atomic<uint64_t> state_{0};
  std::atomic<int> drawn_{0};  // bands of the current split drawn
  std::atomic<bool> stopping_{false};
  std::atomic<bool> busy_{false};  // a thread is splitting
  // The first exception a band of the current split threw (taken by the
  // caller once every band is drawn).
  std::mutex failureLock_;
  std::exception_ptr failure_;
  int threadCount_ = 0;  // besides the calling thread
  std::vector<std::thread> threads_;
};

}  // namespace display
