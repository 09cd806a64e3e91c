#pragma once
// The calling thread's CPU time: what a benchmark measures on a shared machine,
// where other programs' load must not count.
#include <time.h>

#include <chrono>

namespace bench {

inline double threadCpuSeconds() noexcept {
  timespec now{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The whole process's CPU time, all its threads: for a program whose work is
// partly done by helper threads (a software GL driver's rasterizer), the work
// itself, however long the machine's load keeps it waiting for a core.
inline double processCpuSeconds() noexcept {
  timespec now{};
  clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) * 1e-9;
}

// The steady clock in milliseconds: when something happened, on the same
// clock another thread of the benchmark reads.
inline double steadyNowMs() noexcept {
  return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

}  // namespace bench
