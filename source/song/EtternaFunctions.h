#pragma once
// The continuous accuracy curve: the points one hit is worth by its timing
// error. At time scale 1 a hit within 5 ms is worth 1, the worth falls along
// an error-function shape to 0 at 65 ms, then linearly to -5.5 at 180 ms and
// stays there; the time scale stretches the curve.
#include <cstdint>

namespace beatwick {

class Song;

class EtternaFunctions {
 public:
  // Coefficients of the classic five-term rational approximation of erf
  // (absolute error below 1.5e-7).
  static constexpr double a1 = 0.254829592;
  static constexpr double a2 = -0.284496736;
  static constexpr double a3 = 1.421413741;
  static constexpr double a4 = -1.453152027;
  static constexpr double a5 = 1.061405429;
  static constexpr double p = 0.3275911;

  static double erf(double x);
  // Points of one hit: timingError in ms (non-negative), ts the time scale.
  static double wife3(double timingError, double ts);

  // Counts over a chart's note entries by their lane: entries in lane 0 (or
  // below) and entries in the other lanes; the score of the first count at
  // 350 each.
  static int32_t getNotes(const Song& song);
  static int32_t getHolds(const Song& song);
  static int32_t getMapMaxScore(const Song& song);
};

}  // namespace beatwick
