#pragma once
// The frame times of a sprite scene program, with the frame split in three:
// the step (simulation, and for the engine the draw into draw items), the
// buffer swap of the frame before (where the driver finishes that frame's
// drawing and presents it) and the render (vertex building, uploads and draw
// calls, handed to the driver with a flush). Both programs run their frames
// in the order the application's loop uses when it runs behind: step, swap
// of the frame before, render; so a step may overlap the rasterizer's work on
// the frame before. Also the main thread's CPU time per frame, which is what
// the two programs' code costs; the rest of a frame is waiting for the
// rasterizer threads and the display. And the whole process's CPU time per
// frame, the rasterizer threads' included: the frame's work, which the
// machine's load does not stretch as it does the frame's wall-clock time.
// Used by both sprite_scene and gl_reference so both are timed the same way.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <numeric>
#include <vector>

#include "bench/ThreadClock.h"

namespace sprite_scene {

class FrameSplit {
 public:
  explicit FrameSplit(int frames) {
    for (auto* list : {&frames_, &steps_, &renders_, &swaps_, &cpu_, &processCpu_}) {
      list->reserve(static_cast<std::size_t>(frames));
    }
  }

  // Marks in frame order: start, stepped, swapped (the frame before), rendered.
  void start() {
    start_ = Clock::now();
    cpuStart_ = threadCpuMs();
    processCpuStart_ = bench::processCpuSeconds() * 1e3;
  }
  void stepped() { stepped_ = Clock::now(); }
  void swapped() { swapped_ = Clock::now(); }
  // Ends the frame; it is kept when `measured` (not a warm-up frame).
  void rendered(bool measured) {
    const auto end = Clock::now();
    const double cpu = threadCpuMs() - cpuStart_;
    const double processCpu = bench::processCpuSeconds() * 1e3 - processCpuStart_;
    if (!measured) return;
    frames_.push_back(ms(start_, end));
    steps_.push_back(ms(start_, stepped_));
    swaps_.push_back(ms(stepped_, swapped_));
    renders_.push_back(ms(swapped_, end));
    cpu_.push_back(cpu);
    processCpu_.push_back(processCpu);
  }

  // One line: `<name> n=<sprites> median_ms=<frame> mean_ms=<frame>` followed
  // by the medians of the step, render and swap times, of the main thread's
  // CPU time per frame and of the whole process's.
  void print(const char* name, int sprites) const {
    const double mean =
        frames_.empty() ? 0 : std::accumulate(frames_.begin(), frames_.end(), 0.0) / static_cast<double>(frames_.size());
    std::printf(
        "%s n=%d median_ms=%.3f mean_ms=%.3f step_ms=%.3f render_ms=%.3f swap_ms=%.3f cpu_ms=%.3f process_cpu_ms=%.3f\n",
        name, sprites, median(frames_), mean, median(steps_), median(renders_), median(swaps_), median(cpu_),
        median(processCpu_));
  }

 private:
  using Clock = std::chrono::steady_clock;

  static double ms(Clock::time_point from, Clock::time_point to) {
    return std::chrono::duration<double, std::milli>(to - from).count();
  }
  static double threadCpuMs() { return bench::threadCpuSeconds() * 1e3; }
  static double median(std::vector<double> values) {
    if (values.empty()) return 0;
    std::sort(values.begin(), values.end());
    const std::size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
  }

  std::vector<double> frames_, steps_, renders_, swaps_, cpu_, processCpu_;
  Clock::time_point start_, stepped_, swapped_;
  double cpuStart_ = 0;
  double processCpuStart_ = 0;
};

}  // namespace sprite_scene
