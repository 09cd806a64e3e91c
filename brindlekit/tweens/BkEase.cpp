/*
 * Works out eased progress from closed formulas and finds a curve by its text name. In the power
 * curves the Out form is the In form turned about the middle, 1 - in(1 - t), and the InOut form
 * joins a half-size In to a half-size Out at t = 0.5. Nothing is stored between calls, but sineIn,
 * sineOut, the bounce curves and the elastic curves read assignable constants of the class, so the
 * same t can give another value once one is changed.
 */
#include "brindlekit/tweens/BkEase.h"

#include <cmath>
#include <numbers>
#include <utility>

namespace brindlekit {
namespace {

constexpr double kPi = std::numbers::pi;
// The overshoot of the back curves is fixed, not a tunable constant.
constexpr double kBackA = 2.70158;
// Must stay exactly 1 below kBackA: backIn(1) is kBackA - kBackB, so any other gap moves the end
// of the back curves away from 1.
constexpr double kBackB = 1.70158;

double smoothStep(double x) { return x * x * (3 - 2 * x); }
double smootherStep(double x) { return x * x * x * (x * (6 * x - 15) + 10); }

// Four parabolic arcs; comparisons are strict so a break point takes the next arc.
double bounce(double x) {
  // 7.5625 is 2.75 squared, which makes neighbouring arcs meet at 1. At x = B1 the first arc gives
  // 1 and the second gives 0.25 + 0.75. The added heights match the default break points, so
  // changing one of those alone makes the curve jump.
  if (x < BkEase::B1) return 7.5625 * x * x;
  if (x < BkEase::B2) return 7.5625 * (x - BkEase::B3) * (x - BkEase::B3) + 0.75;
  if (x < BkEase::B4) return 7.5625 * (x - BkEase::B5) * (x - BkEase::B5) + 0.9375;
  return 7.5625 * (x - BkEase::B6) * (x - BkEase::B6) + 0.984375;
}

double pow2(double e) { return std::pow(2.0, e); }

}  // namespace

double BkEase::linear(double t) { return t; }
double BkEase::quadIn(double t) { return t * t; }
double BkEase::quadOut(double t) { return -t * (t - 2); }
double BkEase::quadInOut(double t) {
  if (t <= 0.5) return t * t * 2;
  const double u = t - 1;
  return 1 - u * u * 2;
}
double BkEase::cubeIn(double t) { return t * t * t; }
double BkEase::cubeOut(double t) {
  const double u = t - 1;
  return u * u * u + 1;
}
double BkEase::cubeInOut(double t) {
  if (t <= 0.5) return t * t * t * 4;
  const double u = t - 1;
  return u * u * u * 4 + 1;
}
double BkEase::quartIn(double t) { return t * t * t * t; }
double BkEase::quartOut(double t) {
  const double u = t - 1;
  return 1 - u * u * u * u;
}
double BkEase::quartInOut(double t) {
  // Both branches give 0.5 at t = 0.5. Past it, t = 0.75 gives u = -0.5 and (1 - 0.0625) / 2 + 0.5
  // = 0.96875.
  if (t <= 0.5) return t * t * t * t * 8;
  const double u = t * 2 - 2;
  return (1 - u * u * u * u) / 2 + 0.5;
}
double BkEase::quintIn(double t) { return t * t * t * t * t; }
double BkEase::quintOut(double t) {
  const double u = t - 1;
  return u * u * u * u * u + 1;
}
double BkEase::quintInOut(double t) {
  const double u = t * 2;
  if (u < 1) return u * u * u * u * u / 2;
  const double v = u - 2;
  return (v * v * v * v * v + 2) / 2;
}
double BkEase::smoothStepIn(double t) { return 2 * smoothStep(t / 2); }
double BkEase::smoothStepOut(double t) { return 2 * smoothStep(t / 2 + 0.5) - 1; }
double BkEase::smoothStepInOut(double t) { return smoothStep(t); }
double BkEase::smootherStepIn(double t) { return 2 * smootherStep(t / 2); }
double BkEase::smootherStepOut(double t) { return 2 * smootherStep(t / 2 + 0.5) - 1; }
double BkEase::smootherStepInOut(double t) { return smootherStep(t); }
double BkEase::sineIn(double t) { return -std::cos(PI2 * t) + 1; }
double BkEase::sineOut(double t) { return std::sin(PI2 * t); }
double BkEase::sineInOut(double t) { return -std::cos(kPi * t) / 2 + 0.5; }
double BkEase::bounceIn(double t) { return 1 - bounce(1 - t); }
double BkEase::bounceOut(double t) { return bounce(t); }
double BkEase::bounceInOut(double t) {
  if (t < 0.5) return (1 - bounce(1 - 2 * t)) / 2;
  return bounce(2 * t - 1) / 2 + 0.5;
}
// A t above 1 makes the root's argument negative and the result NaN. BkTween::update can pass such
// a t on the step that ends a run, and then replaces scale with the plain end value.
double BkEase::circIn(double t) { return -(std::sqrt(1 - t * t) - 1); }
double BkEase::circOut(double t) { return std::sqrt(1 - (t - 1) * (t - 1)); }
double BkEase::circInOut(double t) {
  if (t <= 0.5) return (std::sqrt(1 - t * t * 4) - 1) / -2;
  const double u = t * 2 - 2;
  return (std::sqrt(1 - u * u) + 1) / 2;
}
// Does not start at 0: t = 0 gives 2^-10, about 0.00098. expoOut falls short of 1 by the same
// amount.
double BkEase::expoIn(double t) { return pow2(10 * (t - 1)); }
double BkEase::expoOut(double t) { return -pow2(-10 * t) + 1; }
double BkEase::expoInOut(double t) {
  if (t < 0.5) return pow2(10 * (t * 2 - 1)) / 2;
  return (-pow2(-10 * (t * 2 - 1)) + 2) / 2;
}
// Negative while t is below kBackB / kBackA, about 0.63; t = 0.5 gives about -0.088. Users of the
// result must accept values outside 0 to 1.
double BkEase::backIn(double t) { return t * t * (kBackA * t - kBackB); }
double BkEase::backOut(double t) {
  const double u = t - 1;
  return 1 - u * u * (-kBackA * u - kBackB);
}
double BkEase::backInOut(double t) {
  const double u = t * 2;
  if (u < 1) return u * u * (kBackA * u - kBackB) / 2;
  const double v = u - 2;
  return (1 - v * v * (-kBackA * v - kBackB)) / 2 + 0.5;
}
double BkEase::elasticIn(double t) {
  const double tau = kPi * 2;
  const double a = ELASTIC_AMPLITUDE;
  const double p = ELASTIC_PERIOD;
  const double u = t - 1;
  // The asin term shifts the wave so that the curve ends on 1. With amplitude 1 and period 0.4 the
  // shift is 0.1, and at t = 1 the sine is sin(-pi / 2) = -1, negated to 1. An amplitude between 0
  // and 1 puts asin out of its domain and yields NaN.
  return -(a * pow2(10 * u) * std::sin((u - (p / tau * std::asin(1 / a))) * tau / p));
}
double BkEase::elasticOut(double t) {
  const double tau = kPi * 2;
  const double a = ELASTIC_AMPLITUDE;
  const double p = ELASTIC_PERIOD;
  return a * pow2(-10 * t) * std::sin((t - (p / tau * std::asin(1 / a))) * tau / p) + 1;
}
double BkEase::elasticInOut(double t) {
  const double tau = kPi * 2;
  const double p = ELASTIC_PERIOD;
  const double u = t - 0.5;
  // The shift p / 4 is what the asin term comes to at amplitude 1; this curve does not read
  // ELASTIC_AMPLITUDE.
  const double w = std::sin((u - p / 4) * tau / p);
  if (t < 0.5) return -0.5 * (pow2(10 * u) * w);
  return pow2(-10 * u) * w * 0.5 + 1;
}

EaseCurve BkEase::byName(std::string_view name) {
  static constexpr std::pair<std::string_view, EaseCurve> kCurves[] = {
      {"linear", linear},
      {"quadIn", quadIn}, {"quadOut", quadOut}, {"quadInOut", quadInOut},
      {"cubeIn", cubeIn}, {"cubeOut", cubeOut}, {"cubeInOut", cubeInOut},
      {"quartIn", quartIn}, {"quartOut", quartOut}, {"quartInOut", quartInOut},
      {"quintIn", quintIn}, {"quintOut", quintOut}, {"quintInOut", quintInOut},
      {"smoothStepIn", smoothStepIn}, {"smoothStepOut", smoothStepOut},
      {"smoothStepInOut", smoothStepInOut},
      {"smootherStepIn", smootherStepIn}, {"smootherStepOut", smootherStepOut},
      {"smootherStepInOut", smootherStepInOut},
      {"sineIn", sineIn}, {"sineOut", sineOut}, {"sineInOut", sineInOut},
      {"bounceIn", bounceIn}, {"bounceOut", bounceOut}, {"bounceInOut", bounceInOut},
      {"circIn", circIn}, {"circOut", circOut}, {"circInOut", circInOut},
      {"expoIn", expoIn}, {"expoOut", expoOut}, {"expoInOut", expoInOut},
      {"backIn", backIn}, {"backOut", backOut}, {"backInOut", backInOut},
      {"elasticIn", elasticIn}, {"elasticOut", elasticOut}, {"elasticInOut", elasticInOut},
  };
  // The match is exact and case-sensitive. A new curve needs its own row in the table to be found
  // here.
  for (const auto& [curveName, curve] : kCurves) {
    if (curveName == name) return curve;
  }
  return nullptr;
}

}  // namespace brindlekit
