#pragma once
// Makes the static maths libraries (numeric functions, angles, velocities)
// and the matrix reachable by name: every function can be fetched by name as
// a function value; sprite arguments are sprites, pointer arguments the mouse
// or a touch, and points are BkPoint objects.
namespace brindlekit {

class BkMathReflection {
 public:
  // A second call does nothing.
  static void registerClasses();
};

}  // namespace brindlekit
