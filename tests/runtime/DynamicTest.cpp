/*
 * Pins down how a Dynamic prints, converts and compares, how two Function handles count as the
 * same, and how an Error carries the value thrown with it. The printed form matters beyond the
 * text tests, since an Error holding an object reports that same text as its message. Each test
 * builds its own values, so the tests share no state and need no order.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "runtime/Dynamic.h"
#include "runtime/Error.h"
#include "runtime/Function.h"

namespace {

using rt::Dynamic;

TEST(DynamicText, EveryScalarKindHasOneText) {
  struct Case { Dynamic value; const char* text; };
  const double inf = std::numeric_limits<double>::infinity();
  // Whole doubles print without a fraction, and negative zero loses its sign. 1e15 is written out
  // in full, where a plain 15-digit format would give 1e+15. 2^53 does take the exponent form, and
  // its sixteenth digit, the final 2, is lost.
  const Case cases[] = {
      {Dynamic(), "null"},
      {Dynamic(true), "true"},
      {Dynamic(false), "false"},
      {Dynamic(-42), "-42"},
      {Dynamic(3.0), "3"},
      {Dynamic(-0.0), "0"},
      {Dynamic(1e15), "1000000000000000"},
      {Dynamic(9007199254740992.0), "9.00719925474099e+15"},
      {Dynamic(0.1), "0.1"},
      {Dynamic(1.0 / 3.0), "0.333333333333333"},
      {Dynamic(-2.5), "-2.5"},
      {Dynamic(1e-7), "1e-07"},
      {Dynamic(std::nan("")), "NaN"},
      {Dynamic(inf), "Infinity"},
      {Dynamic(-inf), "-Infinity"},
      {Dynamic("text"), "text"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.toString(), c.text);
}

TEST(DynamicText, ContainersPrintTheirContents) {
  auto array = rt::make<rt::DynamicArray>();
  array->push(1);
  array->push("a");
  array->push(Dynamic());
  EXPECT_EQ(Dynamic(array).toString(), "[1,a,null]");

  auto object = rt::make<rt::AnonObject>();
  object->set("b", 2);
  object->set("a", 1.5);
  object->set("b", 3);  // replaced in place: order stays b, a
  EXPECT_EQ(Dynamic(object).toString(), "{ b : 3, a : 1.5 }");

  // Unlike the object above, the map does not print in insertion order: y is set first, yet x
  // comes out first.
  auto map = rt::make<rt::StringMap>();
  map->set("y", true);
  map->set("x", 0);
  EXPECT_EQ(Dynamic(map).toString(), "{x => 0, y => true}");
}

TEST(DynamicKinds, NullRefsBecomeNullAndCheckedAccessThrows) {
  // A typed reference that is empty collapses to the null kind instead of becoming an array or
  // instance without a target, so isNull() alone detects it.
  EXPECT_TRUE(Dynamic(rt::Ref<rt::DynamicArray>()).isNull());
  EXPECT_TRUE(Dynamic(rt::Ref<rt::Object>()).isNull());
  EXPECT_TRUE(Dynamic(rt::make<rt::Object>()).isInstance());
  EXPECT_TRUE(Dynamic(static_cast<const char*>(nullptr)).isNull());
  EXPECT_THROW(Dynamic("1").asInt(), rt::Error);
  // The as-accessors check the kind and never convert: 1.0 is refused here although it compares
  // equal to the integer 1.
  EXPECT_THROW(Dynamic(1.0).asInt(), rt::Error);
  EXPECT_EQ(Dynamic(7).asInt(), 7);
}

TEST(DynamicConversions, NumbersConvertOthersAreNotNumbers) {
  EXPECT_EQ(Dynamic(7).toFloat(), 7.0);
  EXPECT_EQ(Dynamic(2.9).toInt(), 2);
  EXPECT_EQ(Dynamic(-2.9).toInt(), -2);
  // Out-of-range doubles wrap modulo 2^32 instead of saturating: 4294967297 is 2^32 + 1, which
  // leaves 1.
  EXPECT_EQ(Dynamic(4294967297.0).toInt(), 1);
  EXPECT_TRUE(std::isnan(Dynamic("3").toFloat()));
  EXPECT_TRUE(std::isnan(Dynamic().toFloat()));
  EXPECT_TRUE(std::isnan(Dynamic(true).toFloat()));
  // Strings are not parsed, even when they hold digits. An integer cannot express NaN, so the
  // failed conversion gives 0.
  EXPECT_EQ(Dynamic("3").toInt(), 0);
}

TEST(DynamicEquality, ValuesByValueReferencesByIdentity) {
  EXPECT_EQ(Dynamic(1), Dynamic(1.0));
  EXPECT_NE(Dynamic(1), Dynamic("1"));
  EXPECT_NE(Dynamic(std::nan("")), Dynamic(std::nan("")));
  EXPECT_EQ(Dynamic("a"), Dynamic(std::string("a")));
  EXPECT_EQ(Dynamic(), Dynamic(nullptr));
  EXPECT_NE(Dynamic(), Dynamic(false));
  EXPECT_NE(Dynamic(0), Dynamic(false));

  auto a = rt::make<rt::DynamicArray>();
  auto b = rt::make<rt::DynamicArray>();
  EXPECT_EQ(Dynamic(a), Dynamic(a));
  EXPECT_NE(Dynamic(a), Dynamic(b));  // equal contents, different arrays
}

TEST(FunctionIdentity, BoundMethodsByTargetAndMethodClosuresBySelf) {
  auto target = rt::make<rt::Object>();
  auto other = rt::make<rt::Object>();
  int methodA = 0, methodB = 0;  // addresses stand for two methods
  // All the functions share this body, so any difference between them must come from the target,
  // the method address or the closure object itself.
  auto body = [](rt::Args) { return Dynamic(); };

  auto first = rt::Function::bound(target, &methodA, body);
  auto again = rt::Function::bound(target, &methodA, body);
  auto otherMethod = rt::Function::bound(target, &methodB, body);
  auto otherTarget = rt::Function::bound(other, &methodA, body);
  auto closure = rt::Function::closure(body);
  auto sameBodyClosure = rt::Function::closure(body);

  EXPECT_EQ(Dynamic(first), Dynamic(again));
  EXPECT_NE(Dynamic(first), Dynamic(otherMethod));
  EXPECT_NE(Dynamic(first), Dynamic(otherTarget));
  EXPECT_EQ(Dynamic(closure), Dynamic(closure));
  EXPECT_NE(Dynamic(closure), Dynamic(sameBodyClosure));
  EXPECT_NE(Dynamic(closure), Dynamic(first));
}

TEST(FunctionCall, PassesArgumentsAndClearedFunctionThrows) {
  auto sum = rt::Function::closure([](rt::Args args) {
    double total = 0;
    for (const Dynamic& a : args) total += a.toFloat();
    return Dynamic(total);
  });
  // The arguments mix integers and a double; toFloat() brings them to one type, so 1 + 2.5 + 3
  // gives 6.5.
  EXPECT_EQ(sum->call({1, 2.5, 3}).toFloat(), 6.5);
  sum->clear();
  EXPECT_THROW(sum->call({}), rt::Error);
}

TEST(ErrorValue, ThrownStringsAndObjectsStayDistinct) {
  try {
    throw rt::Error("plain message");
  } catch (const rt::Error& e) {
    EXPECT_TRUE(e.isString());
    EXPECT_EQ(e.value().asString(), "plain message");
    EXPECT_STREQ(e.what(), "plain message");
  }
  auto payload = rt::make<rt::AnonObject>();
  payload->set("code", 404);
  try {
    throw rt::Error(Dynamic(payload));
  } catch (const rt::Error& e) {
    EXPECT_FALSE(e.isString());
    ASSERT_TRUE(e.value().isObject());
    // Compares references, so a copy with equal contents would fail.
    EXPECT_EQ(e.value().asObject(), payload);  // the very object that was thrown
    EXPECT_EQ(e.message(), "{ code : 404 }");
  }
  // A string wrapped in a Dynamic is still a thrown string.
  EXPECT_TRUE(rt::Error(Dynamic("x")).isString());
}

}  // namespace
