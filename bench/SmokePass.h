#pragma once
// The test command's short pass over the benchmarks (test.sh sets
// BEATWICK_BENCH_SMOKE=1) shows that each one runs, not how fast it runs.
// A benchmark whose single iteration takes many seconds (a whole asset pack
// built, twenty seconds of music played against the clock) asks here and
// does a small share of that work in the pass; its figures then mean
// nothing, and the pass prints none of them as results to keep.
#include <cstdlib>
#include <string>

namespace bench {

inline bool smokePass() {
  static const bool on = [] {
    const char* value = std::getenv("BEATWICK_BENCH_SMOKE");
    return value && *value && std::string(value) != "0";
  }();
  return on;
}

// `smoke` in the smoke pass, `full` otherwise.
template <class T>
T smokeOr(T smoke, T full) {
  return smokePass() ? smoke : full;
}

}  // namespace bench
