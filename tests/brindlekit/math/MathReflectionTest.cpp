// Points and rectangles reached by name, as tweens, scripts and layouts do.
#include <gtest/gtest.h>

#include "brindlekit/math/BkCallbackPoint.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "runtime/Dynamic.h"
#include "runtime/Function.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace brindlekit {
namespace {

class MathReflectionTest : public ::testing::Test {
 protected:
  void SetUp() override {
    BkPoint::registerClass();
    BkCallbackPoint::registerClass();
    BkRect::registerClass();
    // The point pool is shared by the whole process. Emptying it keeps points returned by an
    // earlier test out of this one.
    BkPoint::get_pool().clear();
  }
};

// The one function given to the callback point hears changes to both x and y. Two writes must give
// exactly two calls, which also shows that constructing the point does not call it.
TEST_F(MathReflectionTest, PropertyWritesGoThroughTheSetters) {
  int calls = 0;
  auto point = rt::make<BkCallbackPoint>([&](BkPoint&) { ++calls; });
  rt::Dynamic target(point);
  rt::Reflect::setProperty(target, "x", 5);
  rt::Reflect::setField(target, "y", 6.5);  // no plain storage to bypass the setter
  EXPECT_EQ(point->x(), 5);
  EXPECT_EQ(point->y(), 6.5);
  EXPECT_EQ(calls, 2);
  EXPECT_EQ(rt::Reflect::getProperty(target, "x").toFloat(), 5);
}

TEST_F(MathReflectionTest, MethodsByNameKeepTheWeakRules) {
  auto point = rt::make<BkPoint>(1, 1);
  // A weak point is given up to the method that receives it. The sum is (1 + 2, 1 + 3) = (3, 4),
  // and afterwards the argument is marked as back in the pool. The reference held here keeps the
  // object alive so that the mark can be read.
  rt::Ref<BkPoint> weak = BkPoint::weak(2, 3);
  rt::Dynamic result = rt::Reflect::callMethod(rt::Dynamic(point), "addPoint", {{rt::Dynamic(weak)}});
  EXPECT_EQ(point->x(), 3);
  EXPECT_EQ(point->y(), 4);
  EXPECT_TRUE(weak->_inPool);
  EXPECT_EQ(result.asInstance().get(), point.get());  // chaining returns the point
  rt::Reflect::callMethod(rt::Dynamic(point), "set", {});  // defaults: (0, 0)
  EXPECT_EQ(point->x(), 0);
  EXPECT_EQ(rt::Reflect::field(rt::Dynamic(weak), "_inPool").asBool(), true);
}

// Moving the left edge keeps the right edge in place: with left going from 0 to 2, the width
// shrinks from 10 to 8 and right stays at 10. The union with a rectangle spanning 5 to 15 then
// stretches the right edge to 15.
TEST_F(MathReflectionTest, RectangleEdgesByName) {
  auto rect = rt::make<BkRect>(0, 0, 10, 10);
  rt::Dynamic target(rect);
  rt::Reflect::setProperty(target, "left", 2);
  EXPECT_EQ(rect->x, 2);
  EXPECT_EQ(rect->width, 8);
  EXPECT_EQ(rt::Reflect::getProperty(target, "right").toFloat(), 10);
  EXPECT_FALSE(rt::Reflect::getProperty(target, "isEmpty").asBool());
  rt::Dynamic other(rt::make<BkRect>(5, 5, 10, 10));
  rt::Reflect::callMethod(target, "union", {{other}});
  EXPECT_EQ(rect->get_right(), 15);
}

}  // namespace
}  // namespace brindlekit

#include "brindlekit/math/BkRandom.h"
#include "brindlekit/util/BkSignal2.h"

namespace brindlekit {
namespace {

// Seed 1 makes the first draw 48271, and the generator's state becomes that same number. Writing
// initialSeed restarts the sequence, so the draw from 1 to 10 is a first draw again; it is tiny
// against the full range and falls on the lowest result, 1.
TEST(UtilityReflectionTest, RandomDrawsByName) {
  BkRandom::registerClass();
  const rt::ClassInfo* info = rt::Type::resolveClass("brindlekit.math.BkRandom");
  ASSERT_NE(info, nullptr);
  rt::Dynamic random = rt::Type::createInstance(info, {{rt::Dynamic(1)}});
  EXPECT_EQ(rt::Reflect::callMethod(random, "int", {}).toInt(), 48271);
  rt::Reflect::setProperty(random, "initialSeed", 1);
  EXPECT_EQ(rt::Reflect::callMethod(random, "int", {{rt::Dynamic(1), rt::Dynamic(10)}}).toInt(), 1);
  EXPECT_EQ(rt::Reflect::getProperty(random, "currentSeed").toInt(), 48271);
  rt::Reflect::setProperty(random, "currentSeed", 0);  // clamped into the states
  EXPECT_EQ(rt::Reflect::getProperty(random, "currentSeed").toInt(), 1);
  // A chance of 0 must give false whatever the state of the generator.
  EXPECT_FALSE(rt::Reflect::callMethod(random, "bool", {{rt::Dynamic(0)}}).asBool());
}

// Both dispatch names must reach the listener: 3 * 4 = 12 and 1 * 2 = 2 make 14. After the removal
// another dispatch leaves the sum at 14. The same dynamic value is used for add, has and remove,
// so they all refer to one function.
TEST(UtilityReflectionTest, SignalsByName) {
  BkBaseSignal::registerClasses();
  const rt::ClassInfo* info = rt::Type::resolveClass("brindlekit.util._BkSignal.BkSignal2");
  ASSERT_NE(info, nullptr);
  rt::Dynamic signal = rt::Type::createInstance(info, {});
  int sum = 0;
  rt::Dynamic listener(rt::Function::closure([&sum](rt::Args v) {
    sum += v[0].toInt() * v[1].toInt();
    return rt::Dynamic();
  }));
  rt::Reflect::callMethod(signal, "add", {{listener}});
  EXPECT_TRUE(rt::Reflect::callMethod(signal, "has", {{listener}}).asBool());
  rt::Reflect::callMethod(signal, "dispatch2", {{rt::Dynamic(3), rt::Dynamic(4)}});
  rt::Reflect::callMethod(signal, "dispatch", {{rt::Dynamic(1), rt::Dynamic(2)}});
  EXPECT_EQ(sum, 14);
  rt::Reflect::callMethod(signal, "remove", {{listener}});
  rt::Reflect::callMethod(signal, "dispatch2", {{rt::Dynamic(3), rt::Dynamic(4)}});
  EXPECT_EQ(sum, 14);
}

}  // namespace
}  // namespace brindlekit
