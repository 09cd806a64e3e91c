#pragma once
// Easing curves: each maps a tween's linear progress t (0 at the start of the
// tweened time, 1 at its end) to the eased progress. The curves are pure
// functions of t and of the public constants below; they neither clamp t nor
// force their end points, so callers that need exact ends (the tween base
// does) set them themselves.
#include <string_view>

#include "runtime/Object.h"

namespace brindlekit {

// The shape every ease shares; a tween stores any callable of this shape.
using EaseCurve = double (*)(double);

// An rt::Object only so that its statics can be registered for access by name.
class BkEase : public rt::Object {
 public:
  BkEase() = delete;

  // Constants read again at every evaluation, so assigning one changes every
  // later evaluation of the curves that read it.
  static inline double PI2 = 1.5707963267948966;
  static inline double B1 = 1 / 2.75;
  static inline double B2 = 2 / 2.75;
  static inline double B3 = 1.5 / 2.75;
  static inline double B4 = 2.5 / 2.75;
  static inline double B5 = 2.25 / 2.75;
  static inline double B6 = 2.625 / 2.75;
  static inline double ELASTIC_AMPLITUDE = 1;
  static inline double ELASTIC_PERIOD = 0.4;

  static double linear(double t);
  static double quadIn(double t);
  static double quadOut(double t);
  static double quadInOut(double t);
  static double cubeIn(double t);
  static double cubeOut(double t);
  static double cubeInOut(double t);
  static double quartIn(double t);
  static double quartOut(double t);
  static double quartInOut(double t);
  static double quintIn(double t);
  static double quintOut(double t);
  static double quintInOut(double t);
  static double smoothStepIn(double t);
  static double smoothStepOut(double t);
  static double smoothStepInOut(double t);
  static double smootherStepIn(double t);
  static double smootherStepOut(double t);
  static double smootherStepInOut(double t);
  static double sineIn(double t);
  static double sineOut(double t);
  static double sineInOut(double t);
  static double bounceIn(double t);
  static double bounceOut(double t);
  static double bounceInOut(double t);
  static double circIn(double t);
  static double circOut(double t);
  static double circInOut(double t);
  static double expoIn(double t);
  static double expoOut(double t);
  static double expoInOut(double t);
  static double backIn(double t);
  static double backOut(double t);
  static double backInOut(double t);
  static double elasticIn(double t);
  static double elasticOut(double t);
  static double elasticInOut(double t);

  // The curve registered under `name` (e.g. "quadOut"), or null when there is
  // none; scripts and layouts name their eases as text.
  static EaseCurve byName(std::string_view name);
};

}  // namespace brindlekit
