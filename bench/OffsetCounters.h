#pragma once
// The judged offsets of a run as counters: the mean, the spread and the one
// furthest from zero (signed, late positive), and how far a clock strayed
// from the position it is compared with (the 95th percentile of the distances).
#include <benchmark/benchmark.h>

#include <cmath>
#include <string>
#include <vector>

#include "bench/Percentile.h"

namespace bench {

inline void reportOffsets(benchmark::State& state, const std::vector<double>& offsets) {
  double sum = 0, worst = 0;
  for (double offset : offsets) {
    sum += offset;
    if (std::abs(offset) > std::abs(worst)) worst = offset;
  }
  const double count = static_cast<double>(offsets.size());
  const double mean = count > 0 ? sum / count : 0;
  double squares = 0;
  for (double offset : offsets) squares += (offset - mean) * (offset - mean);
  state.counters["offset_mean_ms"] = mean;
  state.counters["offset_sd_ms"] = count > 1 ? std::sqrt(squares / (count - 1)) : 0;
  state.counters["offset_worst_ms"] = worst;
  state.counters["hits"] = count;
}

// `<name>_mean_ms` and `<name>_worst_ms` (the one furthest from zero, signed).
inline void reportMeanAndWorst(benchmark::State& state, const std::string& name, const std::vector<double>& values) {
  double sum = 0, worst = 0;
  for (double value : values) {
    sum += value;
    if (std::abs(value) > std::abs(worst)) worst = value;
  }
  state.counters[name + "_mean_ms"] = values.empty() ? 0 : sum / static_cast<double>(values.size());
  state.counters[name + "_worst_ms"] = worst;
}

inline void reportStray(benchmark::State& state, const std::string& counter, const std::vector<double>& strays) {
  std::vector<double> distances;
  distances.reserve(strays.size());
  for (double stray : strays) distances.push_back(std::abs(stray));
  state.counters[counter] = percentile(distances, 0.95);
}

}  // namespace bench
