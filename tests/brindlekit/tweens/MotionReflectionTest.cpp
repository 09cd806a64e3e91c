// Motion tweens and the colour tween made and driven by name, as the
// manager's factories and scripts do.
#include <numbers>

#include "brindlekit/BkObject.h"
#include "brindlekit/ByNameTable.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/tweens/BkMotionReflection.h"
#include "brindlekit/tweens/BkTweenManager.h"
#include "brindlekit/tweens/BkTweenReflection.h"
#include "brindlekit/tweens/motion/LinearMotion.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// Creates motion and colour tweens from their class names, calls their methods by name and reads
// fields back, so a missing or misspelt registration shows up as a failing row. SetUp registers
// the classes, made builds an instance tied to the fixture's manager, and the rows pass values in
// and out as Dynamic. The expected numbers come from simple geometry that can be checked by hand.
class MotionReflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // Registration has to come before the first lookup by name. BkPoint is needed as well, because
    // a row reads "y" from the point that getPoint returns.
    BkPoint::registerClass();
    BkTweenReflection::registerClasses();
    BkMotionReflection::registerClasses();
    manager = rt::make<BkTweenManager>();
    object = rt::make<BkObject>();
  }
  void TearDown() override { manager->clear(); }

  D made(const char* className) {
    // The first constructor argument is left null and the second is the manager.
    return rt::Type::createInstance(classNamed(className).asClass(), {{D(), D(manager)}});
  }

  rt::Ref<BkTweenManager> manager;
  rt::Ref<BkObject> object;
};

TEST_F(MotionReflectionTest, MotionsAreMadeSetUpAndReadByName) {
  D line = made("brindlekit.tweens.motion.LinearMotion");
  D circle = made("brindlekit.tweens.motion.CircularMotion");
  D curve = made("brindlekit.tweens.motion.QuadMotion");
  D cubic = made("brindlekit.tweens.motion.CubicMotion");
  D path = made("brindlekit.tweens.motion.LinearPath");
  D quadPath = made("brindlekit.tweens.motion.QuadPath");
  D color = made("brindlekit.tweens.misc.ColorTween");
  // Rows share these objects and build on one another, so their order matters. The move to (6, 8)
  // has length 10, and the next two rows read what that same setMotion call stored.
  runRows({
      {"setObject chains and stores the object", [&] { return read(call(line, "setObject", {D(object)}), "_object"); },
       D(object)},
      {"LinearMotion.setMotion by distance", [&] { return read(call(line, "setMotion", {D(0), D(0), D(6), D(8), D(2)}), "distance"); },
       D(10.0)},
      {"its move", [&] { return read(line, "_moveY"); }, D(8.0)},
      {"the duration it set", [&] { return read(line, "duration"); }, D(2.0)},
      {"CircularMotion.circumference", [&] {
         // The start point lies 10 from the centre, so the circumference is 2 * 10 * pi.
         call(circle, "setMotion", {D(0), D(0), D(10), D(0), D(true), D(1)});
         return read(circle, "circumference");
       },
       D(20 * std::numbers::pi)},
      {"QuadMotion along a straight control point", [&] {
         call(curve, "setMotion", {D(0), D(0), D(5), D(0), D(10), D(0), D(1)});
         return read(curve, "_controlX");
       },
       D(5.0)},
      {"CubicMotion keeps its control points", [&] {
         call(cubic, "setMotion", {D(0), D(0), D(1), D(2), D(3), D(4), D(5), D(6), D(1)});
         return read(cubic, "_bY");
       },
       D(4.0)},
      {"LinearPath points added by name", [&] {
         // addPoint returns the path, which allows the nested call. Indexes start at 0, so point 1
         // is (3, 4).
         call(call(path, "addPoint", {D(0), D(0)}), "addPoint", {D(3), D(4)});
         return read(call(path, "getPoint", {D(1)}), "y");
       },
       D(4.0)},
      {"LinearPath length", [&] {
         // Uses the two points added in the row before: from (0, 0) to (3, 4) is 5.
         call(path, "setMotion", {D(1)});
         return read(path, "distance");
       },
       D(5.0)},
      {"QuadPath segments", [&] {
         // A quadratic segment takes a start, a control and an end point, so three points make one
         // segment.
         for (int i = 0; i < 3; ++i) call(quadPath, "addPoint", {D(i * 10), D(0)});
         call(quadPath, "setMotion", {D(1)});
         return read(quadPath, "_numSegs");
       },
       D(1)},
      {"ColorTween colours written by name", [&] { return write(color, "endColor", D(0x7F00FF00)); }, D(0x7F00FF00),
       [&] { return read(color, "endColor"); }},
  });
}

}  // namespace
}  // namespace brindlekit::testing
