// The static maths libraries and the matrix reached by name: every function is
// fetched by name and called with numbers, sprites and points.
#include <numbers>

#include "brindlekit/BkSprite.h"
#include "brindlekit/ByNameTable.h"
#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/math/BkMathReflection.h"
#include "brindlekit/math/BkMatrix.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/Error.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// The classes are looked up by name, so each one must be registered before a test asks for it. The
// base fixture is set up first, since the tests use its helpers for lookups, calls and rows.
class MathLibrariesReflectionTest : public GraphicsFixture {
 protected:
  void SetUp() override {
    GraphicsFixture::SetUp();
    BkPoint::registerClass();
    BkRect::registerClass();
    BkSprite::registerClass();
    BkMathReflection::registerClasses();
  }
};

// Calls the numeric helpers with limits and tolerances present or left out. Worked values: 5 is
// halfway through 0 to 10 and so maps to 50 in 0 to 100; 1.2345 at two decimals is 1.23; 8 + 5 is
// 13, which the maximum cuts to 10.
TEST_F(MathLibrariesReflectionTest, NumericFunctionsByName) {
  D math = classNamed("brindlekit.math.BkMath");
  // Offsets of 3 and 4 give a distance of exactly 5. The same 5 is the limit in the
  // isDistanceWithin row, so that row is true only because its last argument lets equality count.
  auto from = rt::make<BkSprite>(0, 0);
  auto to = rt::make<BkSprite>(3, 4);
  runRows({
      {"bound with a missing minimum", [&] { return call(math, "bound", {D(5.0), D(), D(3.0)}); }, D(3.0)},
      {"bound with both limits missing", [&] { return call(math, "bound", {D(-7.5)}); }, D(-7.5)},
      {"remapToRange", [&] { return call(math, "remapToRange", {D(5), D(0), D(10), D(0), D(100)}); }, D(50.0)},
      {"roundDecimal", [&] { return call(math, "roundDecimal", {D(1.2345), D(2)}); }, D(1.23)},
      {"maxAdd with the default minimum", [&] { return call(math, "maxAdd", {D(8), D(5), D(10)}); }, D(10)},
      {"signOf", [&] { return call(math, "signOf", {D(-3.0)}); }, D(-1)},
      {"equal with the default tolerance", [&] { return call(math, "equal", {D(1.0), D(1.00000001)}); }, D(true)},
      {"pointInBkRect", [&] { return call(math, "pointInBkRect", {D(2), D(2), D(rt::make<BkRect>(0, 0, 4, 4))}); },
       D(true)},
      {"distanceBetween two sprites", [&] { return call(math, "distanceBetween", {D(from), D(to)}); }, D(5)},
      {"distanceToPoint", [&] { return call(math, "distanceToPoint", {D(from), D(rt::make<BkPoint>(0, 2))}); }, D(2)},
      {"isDistanceWithin, equal counted", [&] { return call(math, "isDistanceWithin", {D(from), D(to), D(5), D(true)}); },
       D(true)},
  });
  // The second sprite is required, so leaving it out has to raise an error, unlike the limits of
  // bound, which may be missing.
  EXPECT_THROW(call(math, "distanceBetween", {D(from)}), rt::Error);
}

// The target lies 10 straight along positive y from the mover. That makes the angle 90 degrees and
// puts the whole speed of 20 into the y velocity, which is read from the sprite itself.
TEST_F(MathLibrariesReflectionTest, AnglesAndVelocitiesByName) {
  D angle = classNamed("brindlekit.math.BkAngle");
  D velocity = classNamed("brindlekit.math.BkVelocity");
  auto mover = rt::make<BkSprite>(0, 0);
  auto target = rt::make<BkSprite>(0, 10);
  runRows({
      {"TO_DEG is readable", [&] { return read(angle, "TO_DEG"); }, D(180 / std::numbers::pi)},
      {"asRadians", [&] { return call(angle, "asRadians", {D(180.0)}); }, D(std::numbers::pi)},
      {"angleBetween in degrees", [&] { return call(angle, "angleBetween", {D(mover), D(target), D(true)}); }, D(90.0)},
      {"getPolarCoords gives (radius, angle)",
       [&] { return read(call(angle, "getPolarCoords", {D(0.0), D(2.0)}), "x"); }, D(2.0)},
      {"computeVelocity", [&] { return call(velocity, "computeVelocity", {D(10.0), D(0.0), D(5.0), D(0.0), D(1.0)}); },
       D(5.0)},
      {"moveTowardsObject sets the mover's velocity",
       [&] { return call(velocity, "moveTowardsObject", {D(mover), D(target), D(20.0)}); }, D(20.0),
       [&] { return D(mover->velocity->y()); }},
      {"velocityFromAngle", [&] { return read(call(velocity, "velocityFromAngle", {D(0.0), D(3.0)}), "x"); }, D(3.0)},
  });
}

// The rows share one matrix and build on each other, so their order matters. Setting tx to 5 and
// then turning by 90 degrees moves the translation from (5, 0) to (0, 5), which is why ty reads 5.
// The point (1, 0) then lands on x = 0.
TEST_F(MathLibrariesReflectionTest, MatrixByName) {
  D matrix = rt::Type::createInstance(classNamed("brindlekit.math.BkMatrix").asClass(), {});
  // A typed view of the same object that the dynamic value holds, not a copy, so a write by name
  // shows up in m.tx. It is valid only while matrix keeps the instance alive.
  auto& m = static_cast<BkMatrix&>(*matrix.asInstance());
  runRows({
      {"made as the identity", [&] { return read(matrix, "d"); }, D(1.0)},
      {"tx written by name", [&] { return write(matrix, "tx", D(5.0)); }, D(5.0), [&] { return D(m.tx); }},
      {"rotateByPositive90 chains", [&] { return read(call(matrix, "rotateByPositive90"), "b"); }, D(1.0)},
      {"the translation turned with it", [&] { return read(matrix, "ty"); }, D(5.0)},
      {"transformX", [&] { return call(matrix, "transformX", {D(1.0), D(0.0)}); }, D(0.0)},
  });
}

}  // namespace
}  // namespace brindlekit::testing
