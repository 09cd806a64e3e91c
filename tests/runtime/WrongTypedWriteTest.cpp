// Values written by name keep their kind: a member refuses a value of another
// kind with an error naming the member, keeps what it held, and still takes
// the conversions a typed language makes (an Int into a Float, a script's
// Float into an Int, anything into a String, null as the empty value).
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/ConversionError.h"
#include "runtime/DynamicArray.h"
#include "runtime/Reflect.h"

namespace wrong_typed_write {
namespace {

using rt::Dynamic;
using rt::Reflect;

enum class Lane { LEFT, DOWN, UP, RIGHT };

class Gauge : public rt::Object {
 public:
  double set_level(double value) { return level = value; }
  void nudge(double by) { level += by; }

  double level = 0.5;
  double rate = 2;
  int32_t count = 3;
  uint32_t color = 0xFF00FF00u;
  bool lit = true;
  Lane lane = Lane::UP;
  std::vector<int32_t> keys{1, 2};
  std::function<void()> onFull;
  std::string label = "gauge";
  static double scale;
};
double Gauge::scale = 1;

void registerGauge() {
  if (rt::ClassRegistry::instance().classOf<Gauge>()) return;
  rt::ClassRegistry::instance()
      .addEnum<Lane>("fixture.Lane")
      .value("LEFT", Dynamic(0))
      .value("DOWN", Dynamic(1))
      .value("UP", Dynamic(2))
      .value("RIGHT", Dynamic(3));
  rt::ClassBuilder<Gauge>("fixture.Gauge")
      .constructor<>()
      .property<&Gauge::level, &Gauge::set_level>("level")
      .field<&Gauge::rate>("rate")
      .field<&Gauge::count>("count")
      .field<&Gauge::color>("color")
      .field<&Gauge::lit>("lit")
      .field<&Gauge::lane>("lane")
      .field<&Gauge::keys>("keys")
      .field<&Gauge::onFull>("onFull")
      .field<&Gauge::label>("label")
      .method<&Gauge::nudge>("nudge")
      .staticField<&Gauge::scale>("scale");
}

class WrongTypedWrite : public testing::Test {
 protected:
  void SetUp() override { registerGauge(); }

  rt::Ref<Gauge> gauge = rt::make<Gauge>();
  Dynamic target{gauge};
};

Dynamic list(std::vector<Dynamic> items) { return Dynamic(rt::make<rt::DynamicArray>(std::move(items))); }

std::string refusal(const std::function<void()>& write) {
  try {
    write();
  } catch (const rt::Error& e) {
    return e.message();
  }
  return "(taken)";
}

TEST_F(WrongTypedWrite, EachKindOfMemberRefusesAnotherKindAndKeepsItsValue) {
  struct Case {
    const char* member;
    Dynamic value;
    const char* expected;  // the kind the message names
  };
  const Case cases[] = {
      {"level", Dynamic("high"), "Float"},         // a property: its setter never runs
      {"rate", Dynamic(true), "Float"},
      {"count", Dynamic("12"), "Int"},
      {"color", Dynamic("pink"), "Int"},           // colours are Ints
      {"lit", Dynamic(7), "Bool"},                 // a number is not a Bool
      {"lit", Dynamic("true"), "Bool"},
      {"lane", Dynamic(12345), "fixture.Lane"},    // not one of the enum's values
      {"lane", Dynamic(1.5), "fixture.Lane"},
      {"lane", Dynamic("UP"), "an enum value"},
      {"keys", Dynamic("W"), "Array"},             // a text is not a list
      {"keys", list({Dynamic("W")}), "Int"},       // nor are its items numbers
      {"onFull", Dynamic(3), "a function"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.member) + " <- " + c.value.toString());
    const Dynamic before = Reflect::getProperty(target, c.member);
    const std::string message = refusal([&] { Reflect::setProperty(target, c.member, c.value); });
    EXPECT_NE(message.find(std::string("Cannot write ") + c.member + " of fixture.Gauge"), std::string::npos)
        << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    EXPECT_EQ(Reflect::getProperty(target, c.member).toString(), before.toString());
  }
  EXPECT_EQ(gauge->level, 0.5);
}

TEST_F(WrongTypedWrite, TheConversionsOfATypedLanguageStay) {
  Reflect::setProperty(target, "rate", Dynamic(4));  // an Int into a Float
  EXPECT_EQ(gauge->rate, 4.0);
  Reflect::setProperty(target, "count", Dynamic(7.9));  // a script's Float into an Int, truncated
  EXPECT_EQ(gauge->count, 7);
  Reflect::setProperty(target, "color", Dynamic(static_cast<int32_t>(0xFF112233u)));
  EXPECT_EQ(gauge->color, 0xFF112233u);
  Reflect::setProperty(target, "lane", Dynamic(3.0));  // a whole Float names the value
  EXPECT_EQ(gauge->lane, Lane::RIGHT);
  Reflect::setProperty(target, "label", Dynamic(12));  // anything into a String: its text
  EXPECT_EQ(gauge->label, "12");
  Reflect::setProperty(target, "keys", list({Dynamic(5), Dynamic(6.0)}));
  EXPECT_EQ(gauge->keys, (std::vector<int32_t>{5, 6}));
  // Null is the type's empty value.
  Reflect::setProperty(target, "lit", Dynamic());
  Reflect::setProperty(target, "rate", Dynamic());
  Reflect::setProperty(target, "keys", Dynamic());
  EXPECT_FALSE(gauge->lit);
  EXPECT_EQ(gauge->rate, 0.0);
  EXPECT_TRUE(gauge->keys.empty());
  EXPECT_FALSE(std::isnan(gauge->rate));
}

TEST_F(WrongTypedWrite, ArgumentsAndStaticsAreCheckedTheSameWay) {
  const std::vector<Dynamic> fast{Dynamic("fast")};
  const std::string call = refusal([&] { Reflect::callMethod(target, "nudge", fast); });
  EXPECT_NE(call.find("Cannot call nudge of fixture.Gauge"), std::string::npos) << call;
  EXPECT_EQ(gauge->level, 0.5);
  // The bound function value fetched by name checks them too.
  const Dynamic nudge = Reflect::getProperty(target, "nudge");
  const std::vector<Dynamic> yes{Dynamic(true)};
  EXPECT_THROW(nudge.asFunction()->call(yes), rt::Error);
  const std::vector<Dynamic> one{Dynamic(1)};
  Reflect::callMethod(target, "nudge", one);
  EXPECT_EQ(gauge->level, 1.5);

  const Dynamic type(rt::ClassRegistry::instance().classOf<Gauge>());
  const std::string write = refusal([&] { Reflect::setProperty(type, "scale", Dynamic("big")); });
  EXPECT_NE(write.find("Cannot write static scale of fixture.Gauge"), std::string::npos) << write;
  EXPECT_EQ(Gauge::scale, 1.0);
}

TEST(ConversionErrorText, ShowsTheValueItsKindAndWhatWasExpectedAndCutsLongTexts) {
  EXPECT_EQ(rt::ConversionError(Dynamic("pink"), "Int").message(), "Cannot convert \"pink\" (String) to Int");
  EXPECT_EQ(rt::ConversionError(Dynamic(7), "Bool").message(), "Cannot convert 7 (Int) to Bool");
  const std::string longText = rt::ConversionError(Dynamic(std::string(500, 'w')), "Float").message();
  EXPECT_LT(longText.size(), 120u);
  EXPECT_NE(longText.find("..."), std::string::npos);
}

}  // namespace
}  // namespace wrong_typed_write
