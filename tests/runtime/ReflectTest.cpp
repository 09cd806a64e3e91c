/*
 * Exercises access by name to objects, classes and enums, using the classes that registerClasses
 * describes. Tests act through Reflect, Type or PropertyAccessor and then look at the C++ members
 * directly, so a write is checked at its destination. Setter call counters in the fixture classes
 * tell a property write, which runs the setter, from a field write, which bypasses it.
 * Registration has to come before any lookup by name, and the test fixture does it ahead of each
 * test.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ReflectionFixture.h"
#include "runtime/PropertyAccessor.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"

namespace {

using namespace reflection_fixture;
using rt::Dynamic;
using rt::Reflect;

// Gives each test a fresh Sprite at (1, 2) named "duv", with frameWidth 10 and scale 1. target
// holds a reference to the same object and must be declared after sprite, because its initializer
// reads it.
class ReflectTest : public testing::Test {
 protected:
  // Runs before every test although the registry outlives them, so registering the same classes
  // repeatedly has to stay harmless.
  void SetUp() override { registerClasses(); }

  rt::Ref<Sprite> sprite = rt::make<Sprite>(1.0f, 2.0f, "duv");
  Dynamic target{sprite};
};

TEST_F(ReflectTest, PropertyWriteByNameRunsSetterFieldWriteDoesNot) {
  Reflect::setProperty(target, "x", 5.5);
  EXPECT_EQ(sprite->x, 5.5f);
  EXPECT_EQ(sprite->xSetterCalls, 1);

  Reflect::setField(target, "x", 7);
  EXPECT_EQ(sprite->x, 7.0f);
  EXPECT_EQ(sprite->xSetterCalls, 1);

  // Inherited property from the base class.
  Reflect::setProperty(target, "visible", false);
  Reflect::setField(target, "visible", true);
  EXPECT_TRUE(sprite->visible);
  EXPECT_EQ(sprite->visibleSetterCalls, 1);

  // A plain field has no setter, even if a method of that shape exists.
  Reflect::setProperty(target, "id", 9);
  EXPECT_EQ(sprite->id, 9);
  EXPECT_EQ(sprite->idSetterCalls, 0);
}

TEST_F(ReflectTest, ReadsByNameConvertEveryMemberKind) {
  sprite->frameWidth = 20;
  // set_width stores no width; it divides by frameWidth, so 40 / 20 gives scale 2, and get_width
  // multiplies back to 40.
  Reflect::setProperty(target, "width", 40);  // computed: scale becomes 2
  EXPECT_EQ(sprite->scale, 2.0f);
  EXPECT_EQ(Reflect::getProperty(target, "width").toFloat(), 40.0);
  EXPECT_EQ(Reflect::field(target, "name").asString(), "duv");
  EXPECT_EQ(Reflect::field(target, "numFrames").asInt(), 4);
  EXPECT_TRUE(Reflect::field(target, "partner").isNull());
  EXPECT_TRUE(Reflect::field(target, "noSuchField").isNull());
  EXPECT_TRUE(Reflect::hasField(target, "visible"));
  EXPECT_FALSE(Reflect::hasField(target, "noSuchField"));
  std::vector<std::string> names = Reflect::fields(target);
  // The order follows registration: x is the first member registered for Sprite and set_id the
  // last one for Basic. Reordering the builder calls breaks these two checks.
  EXPECT_EQ(names.front(), "x");  // own members first, then the base's
  EXPECT_EQ(std::count(names.begin(), names.end(), "id"), 1);
  EXPECT_EQ(names.back(), "set_id");

  Reflect::setField(target, "partner", Dynamic(sprite));
  EXPECT_EQ(sprite->partner, sprite);
  sprite->partner = nullptr;  // no cycle left behind
}

TEST_F(ReflectTest, KeywordNamesKeepTheirNames) {
  Reflect::setField(target, "union", 3);
  Reflect::setField(target, "float", 0.25);
  EXPECT_EQ(sprite->union_, 3);
  EXPECT_EQ(sprite->float_, 0.25);
  EXPECT_EQ(Reflect::field(target, "union").asInt(), 3);
}

TEST_F(ReflectTest, InvalidWritesThrow) {
  struct Case { const char* name; Dynamic value; };
  const Case cases[] = {
      {"noSuchField", 1},      // unknown member
      {"numFrames", 2},        // read-only accessor
      {"move", 3},             // a method
      {"partner", Dynamic(rt::make<rt::Object>())},  // an object of the wrong class
  };
  for (const Case& c : cases) EXPECT_THROW(Reflect::setProperty(target, c.name, c.value), rt::Error) << c.name;
  // A plain number has no fields to write, so the write throws instead of being dropped.
  EXPECT_THROW(Reflect::setField(Dynamic(3), "x", 1), rt::Error);
}

TEST_F(ReflectTest, MethodsAreBoundFunctionValuesWithIdentity) {
  Dynamic move = Reflect::field(target, "move");
  ASSERT_TRUE(move.isFunction());
  // The sprite starts at (1, 2), so move(2, 3) returns x = 3 and leaves y = 5. Its single setter
  // call comes from move calling set_x itself.
  EXPECT_EQ(move.asFunction()->call({2, 3}).toFloat(), 3.0);
  EXPECT_EQ(sprite->y, 5.0f);
  EXPECT_EQ(sprite->xSetterCalls, 1);

  // A bound method compares equal when both the object and the method match. The next checks vary
  // one of the two at a time: another method on this sprite, then the same method on another
  // sprite.
  EXPECT_EQ(move, Reflect::field(target, "move"));  // fetched again: equal
  EXPECT_NE(move, Reflect::field(target, "rename"));
  auto other = rt::make<Sprite>();
  EXPECT_NE(move, Reflect::field(Dynamic(other), "move"));

  Reflect::callMethod(target, "rename", std::vector<Dynamic>{"zov"});
  EXPECT_EQ(sprite->name, "zov");
  // Missing arguments convert from null.
  EXPECT_EQ(Reflect::callMethod(target, "move", {}).toFloat(), 3.0);
  EXPECT_EQ(sprite->y, 5.0f);
  EXPECT_THROW(Reflect::callMethod(target, "name", {}), rt::Error);
}

TEST_F(ReflectTest, StaticsByNameOnTheClass) {
  Dynamic cls(rt::Type::resolveClass("fixture.display.Sprite"));
  // A static keeps its value between tests, so it is reset here rather than relied on.
  Sprite::created = 0;
  Reflect::setField(cls, "created", 12);
  EXPECT_EQ(Sprite::created, 12);
  EXPECT_EQ(Reflect::field(cls, "created").asInt(), 12);
  Dynamic add = Reflect::field(cls, "add");
  EXPECT_EQ(add.asFunction()->call({2, 3}).asInt(), 5);
  EXPECT_EQ(add, Reflect::field(cls, "add"));
  EXPECT_FALSE(Reflect::hasField(cls, "x"));  // instance members are not statics
  EXPECT_THROW(Reflect::setField(cls, "add", 1), rt::Error);
}

TEST_F(ReflectTest, CreationByNameInstanceOfAndClassName) {
  const rt::ClassInfo* spriteClass = rt::Type::resolveClass("fixture.display.Sprite");
  const rt::ClassInfo* basicClass = rt::Type::resolveClass("fixture.Basic");
  ASSERT_NE(spriteClass, nullptr);
  EXPECT_EQ(rt::Type::resolveClass("fixture.Nothing"), nullptr);

  Dynamic made = rt::Type::createInstance(spriteClass, std::vector<Dynamic>{3, 4.5, "pello"});
  // The raw pointer does not own the instance; made keeps it alive for the checks below. The three
  // arguments were converted to the registered constructor's float, float and string.
  auto* created = dynamic_cast<Sprite*>(made.asInstance().get());
  ASSERT_NE(created, nullptr);
  EXPECT_EQ(created->x, 3.0f);
  EXPECT_EQ(created->y, 4.5f);
  EXPECT_EQ(created->name, "pello");
  EXPECT_EQ(created->initVarsRanIn, "Sprite");  // made through the two-phase factory

  EXPECT_EQ(rt::Type::getClassName(rt::Type::getClass(made)), "fixture.display.Sprite");
  // An instance prints the short class name, while a class value prints its full registered name.
  EXPECT_EQ(made.toString(), "Sprite");
  EXPECT_EQ(Dynamic(spriteClass).toString(), "fixture.display.Sprite");
  EXPECT_EQ(Reflect::field(made, "move").toString(), "<function>");
  EXPECT_TRUE(rt::Type::isOfType(made, spriteClass));
  EXPECT_TRUE(rt::Type::isOfType(made, basicClass));
  Dynamic basic = rt::Type::createInstance(basicClass, {});
  EXPECT_FALSE(rt::Type::isOfType(basic, spriteClass));
  EXPECT_EQ(rt::Type::getClassName(rt::Type::getClass(basic)), "fixture.Basic");
  EXPECT_FALSE(rt::Type::isOfType(Dynamic("text"), basicClass));
}

TEST_F(ReflectTest, EnumsByNameWithBothErrors) {
  const rt::EnumInfo* style = rt::Type::resolveEnum("fixture.Style");
  ASSERT_NE(style, nullptr);
  // A constructor without arguments returns its stored value, here the int behind
  // Style::PLATFORMER. USER instead runs a function on its arguments and returns a string.
  EXPECT_EQ(rt::Type::createEnum(style, "PLATFORMER", {}).asInt(), 1);
  EXPECT_EQ(rt::Type::createEnum(style, "USER", std::vector<Dynamic>{"x"}).asString(), "user:x");

  struct Case { const char* name; std::vector<Dynamic> args; const char* error; };
  const Case cases[] = {
      {"TOPDOWN", {}, "Invalid enum constructor for TOPDOWN"},
      {"LOCKON", {1}, "Invalid enum arg count for LOCKON: expected 0, got 1"},
      {"USER", {}, "Invalid enum arg count for USER: expected 1, got 0"},
  };
  for (const Case& c : cases) {
    try {
      rt::Type::createEnum(style, c.name, c.args);
      // Records the failure without leaving the loop, so the remaining cases still run.
      ADD_FAILURE() << "no error for " << c.name;
    } catch (const rt::Error& e) {
      EXPECT_EQ(e.message(), c.error);
    }
  }
}

TEST_F(ReflectTest, ResolvedAccessorReadsAndWritesThroughTheSetter) {
  rt::PropertyAccessor x = rt::PropertyAccessor::resolve(target, "x");
  // Starts from x = 1, so the setter receives 3.5.
  x.set(x.get() + 2.5);
  EXPECT_EQ(sprite->x, 3.5f);
  EXPECT_EQ(sprite->xSetterCalls, 1);

  rt::PropertyAccessor id = rt::PropertyAccessor::resolve(target, "id");
  id.set(4.9);
  EXPECT_EQ(sprite->id, 4);  // Int members truncate like Std.int
  EXPECT_EQ(id.get(), 4.0);

  rt::PropertyAccessor width = rt::PropertyAccessor::resolve(target, "width");
  width.set(30);
  EXPECT_EQ(sprite->scale, 3.0f);

  // An accessor needs a number it can both read and write: name is text, move is a method,
  // numFrames has no setter and missing does not exist.
  for (const char* notNumeric : {"name", "move", "numFrames", "missing"}) {
    EXPECT_THROW(rt::PropertyAccessor::resolve(target, notNumeric), rt::Error) << notNumeric;
  }

  auto anonymous = rt::make<rt::AnonObject>();
  anonymous->set("volume", 0.5);
  rt::PropertyAccessor volume = rt::PropertyAccessor::resolve(Dynamic(anonymous), "volume");
  volume.set(volume.get() * 2);
  EXPECT_EQ(anonymous->get("volume").toFloat(), 1.0);
  // tryResolve reports a missing field as an empty optional, where resolve throws.
  EXPECT_FALSE(rt::PropertyAccessor::tryResolve(Dynamic(anonymous), "missing").has_value());
}

TEST_F(ReflectTest, UnregisteredSubclassUsesNearestRegisteredClass) {
  // LocalSprite has no registry entry of its own, so the lookup climbs to Sprite: its setter runs
  // and its class name is reported.
  auto local = rt::make<LocalSprite>();
  Dynamic localTarget(local);
  Reflect::setProperty(localTarget, "x", 2);
  EXPECT_EQ(local->xSetterCalls, 1);
  EXPECT_EQ(rt::Type::getClassName(rt::Type::getClass(localTarget)), "fixture.display.Sprite");
  EXPECT_TRUE(rt::Type::isOfType(localTarget, rt::Type::resolveClass("fixture.Basic")));
}

TEST_F(ReflectTest, CallbackFieldsHoldFunctionValues) {
  std::vector<std::string> renamed;
  // The closure refers to the local renamed, while the sprite belongs to the fixture and outlives
  // this test body. Clearing onRename further down also drops that reference.
  auto listener = rt::Function::closure([&](rt::Args args) {
    renamed.push_back(args[0].asString());
    return Dynamic();
  });
  Reflect::setField(target, "onRename", Dynamic(listener));
  sprite->rename("tolp");
  EXPECT_EQ(renamed, std::vector<std::string>{"tolp"});
  EXPECT_TRUE(Reflect::field(target, "onRename").isFunction());

  // Null empties the std::function, which is what the check in rename tests before calling it.
  Reflect::setField(target, "onRename", Dynamic());
  EXPECT_FALSE(sprite->onRename);
  EXPECT_TRUE(Reflect::field(target, "onRename").isNull());
  EXPECT_THROW(Reflect::setField(target, "onRename", 5), rt::Error);
}

TEST(DynamicIntegers, OtherIntegerTypesKeepTheLow32Bits) {
  EXPECT_EQ(Dynamic(size_t{7}).asInt(), 7);
  EXPECT_EQ(Dynamic(0xFF000000u).asInt(), static_cast<int32_t>(0xFF000000u));
  // The shift binds tighter than the or, so this is 2^32 + 5, and dropping the high bits leaves 5.
  EXPECT_EQ(Dynamic(int64_t{1} << 32 | 5).asInt(), 5);
  EXPECT_EQ(Dynamic('a').asInt(), 97);
}

TEST_F(ReflectTest, AnonymousObjectsGainFields) {
  auto data = rt::make<rt::AnonObject>();
  Dynamic target(data);
  Reflect::setField(target, "downscroll", true);
  EXPECT_TRUE(Reflect::field(target, "downscroll").asBool());
  EXPECT_TRUE(Reflect::hasField(target, "downscroll"));
  EXPECT_EQ(Reflect::fields(target), std::vector<std::string>{"downscroll"});
}

TEST_F(ReflectTest, RegisteringTwiceIsHarmlessButClashesThrow) {
  registerClasses();
  EXPECT_TRUE(Reflect::hasField(target, "x"));
  // Both directions of a clash are refused: a registered C++ type under a second name, and a
  // registered name for a second type.
  EXPECT_THROW(rt::ClassBuilder<Sprite>("fixture.Other"), rt::Error);
  EXPECT_THROW(rt::ClassBuilder<rt::DynamicArray>("fixture.Basic"), rt::Error);
}

}  // namespace
