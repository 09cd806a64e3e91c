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

// The mean, the sample standard deviation and the value furthest from zero
// (signed) of a run's figures; zeros for none.
struct Spread {
  double mean = 0, sd = 0, worst = 0;
};

inline Spread spreadOf(const std::vector<double>& values) {
  Spread s;
  if (values.empty()) return s;
  for (double v : values) {
    s.mean += v;
    if (std::abs(v) > std::abs(s.worst)) s.worst = v;
  }
  s.mean /= static_cast<double>(values.size());
  for (double v : values) s.sd += (v - s.mean) * (v - s.mean);
  s.sd = values.size() > 1 ? std::sqrt(s.sd / static_cast<double>(values.size() - 1)) : 0;
  return s;
}

inline void reportOffsets(benchmark::State& state, const std::vector<double>& offsets) {
  const Spread spread = spreadOf(offsets);
  state.counters["offset_mean_ms"] = spread.mean;
  state.counters["offset_sd_ms"] = spread.sd;
  state.counters["offset_worst_ms"] = spread.worst;
  state.counters["hits"] = static_cast<double>(offsets.size());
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
