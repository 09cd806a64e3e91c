// U's helpers at their edges, called by name as a script or the console
// calls them: lists that would stand for too many numbers, circles that only
// touch, negative numbers padded, comparison operators outside the six,
// scaled images too large in area, and the rounding modes made by name.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUI.h"
#include "brindlekit/addons/ui/BkUICursor.h"
#include "brindlekit/addons/ui/Rounding.h"
#include "brindlekit/addons/ui/UIReflectionSupport.h"
#include "brindlekit/addons/ui/U.h"
#include "runtime/ClassRegistry.h"
#include "runtime/Convert.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "runtime/Xml.h"
#include "tests/brindlekit/ThrownMessage.h"
#include "tests/brindlekit/addons/ui/UIImageFixture.h"

namespace brindlekit::test {
namespace {

using HelperEdges = UIImageLayoutTest;
using rt::Dynamic;

Dynamic callU(const char* name, std::vector<Dynamic> args) {
  return rt::Reflect::callMethod(Dynamic(rt::Type::resolveClass("brindlekit.addons.ui.U")), name,
                                 rt::Args(args.data(), args.size()));
}

TEST_F(HelperEdges, NumberListsAreSizedBeforeTheyAreMade) {
  struct Case {
    const char* text;
    size_t count;  // 0 with `refused`
    bool refused;
  };
  const Case cases[] = {
      {"0-99999", 100000, false},            // exactly the cap
      {"0-100000", 0, true},                 // one past it
      {"0-2000000000", 0, true},             // would be 8 GB
      {"0-60000,0-60000", 0, true},          // the cap counts the whole list
      {"5-3", 0, false},                     // an empty range is no error
      {"1,2,3", 3, false},
  };
  for (const Case& c : cases) {
    const std::string thrown = testing::thrownBy([&] {
      EXPECT_EQ(rt::fromDynamic<std::vector<int32_t>>(callU("intStr_to_arr", {Dynamic(c.text)})).size(), c.count)
          << c.text;
    });
    if (c.refused) {
      EXPECT_NE(thrown.find("U.intStr_to_arr(): \"" + std::string(c.text) + "\" stands for more than 100000 numbers"),
                std::string::npos)
          << c.text << ": " << thrown;
      EXPECT_NE(testing::thrownBy([&] { U::intStr_to_arrStr(c.text); }), "(nothing thrown)") << c.text;
    } else {
      EXPECT_EQ(thrown, "(nothing thrown)") << c.text;
    }
  }
  EXPECT_NE(testing::thrownBy([] { U::getLocList(0, 0, 1000, 1000); }).find("U.getLocList()"), std::string::npos);
  EXPECT_EQ(U::getLocList(0, 0, 9, 9).size(), 100u);
}

TEST_F(HelperEdges, ScaledImagesAreBoundedInArea) {
  images["assets/gfx/dot.png"] = rt::make<display::BitmapData>(2, 2, true, 0xFFFFFFFFu);
  // Both sides within range, the area not: 4097 x 4096 is past 16777216 pixels.
  EXPECT_EQ(testing::thrownBy([] { callU("loadScaledImage", {Dynamic("dot"), 4097, 4096}); }),
            "U: a scaled image of 4097 x 4096 pixels is larger than 16777216 pixels");
  EXPECT_NE(testing::thrownBy([] { callU("loadMonoScaledImage", {Dynamic("dot"), 8000}); }), "(nothing thrown)");
  EXPECT_EQ(callU("loadScaledImage", {Dynamic("dot"), 64, 32}).asString(), "assets/gfx/dot.png_64x32");
}

TEST_F(HelperEdges, CirclesMeetWhenTheyTouchOrOverlap) {
  struct Case {
    double x2, r1, r2;
    bool meet;
  };
  const Case cases[] = {
      {6, 3, 3, true},     // touching: d = r1 + r2
      {5, 3, 3, true},     // overlapping, though r1^2 + r2^2 (18) < d^2 (25)
      {6.01, 3, 3, false}, // apart
      {0, 0, 0, true},     // two points in one place
      {7, 3, 4, true},
      {7.5, 3, 4, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(callU("circle_test", {0, 0, c.r1, c.x2, 0, c.r2}).asBool(), c.meet) << c.x2 << " " << c.r1 << " " << c.r2;
  }
}

TEST_F(HelperEdges, PaddingKeepsTheSignInFront) {
  struct Case {
    int32_t number, digits;
    const char* pad;
    const char* text;
  };
  const Case cases[] = {
      {-5, 3, "0", "-005"},
      {-1234, 3, "0", "-1234"},
      {7, 3, "0", "007"},
      {0, 3, "0", "000"},
      {5, 3, "ab", "abab5"},
      {-2147483647 - 1, 12, "0", "-002147483648"},
      {12, -4, "0", "12"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(callU("padDigits", {c.number, c.digits, Dynamic(c.pad)}).asString(), c.text) << c.number;
  }
  EXPECT_NE(testing::thrownBy([] { U::padDigits(1, 2000000000); }).find("longer than 4096 characters"),
            std::string::npos);
  EXPECT_NE(testing::thrownBy([] { U::padDigits(1, 1000, "xxxxx"); }), "(nothing thrown)");
}

TEST_F(HelperEdges, ComparisonsTakeOnlyTheSixOperators) {
  struct Case {
    const char* op;
    bool threeToThree, twoToThree;
  };
  const Case cases[] = {
      {"==", true, false}, {"!=", false, true}, {"<", false, true}, {">", false, false},
      {"<=", true, true},  {">=", true, false}, {"=", false, false}, {"!==", false, false},
      {"===", false, false}, {"", false, false}, {"<>", false, false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(callU("test_int", {3, Dynamic(c.op), 3}).asBool(), c.threeToThree) << c.op;
    EXPECT_EQ(callU("test_int", {2, Dynamic(c.op), 3}).asBool(), c.twoToThree) << c.op;
    EXPECT_EQ(U::test_float(2.5, c.op, 3), c.twoToThree) << c.op;
  }
}

TEST_F(HelperEdges, RoundingModesAreMadeByName) {
  const rt::EnumInfo* rounding = rt::ClassRegistry::instance().findEnum("brindlekit.addons.ui.Rounding");
  ASSERT_NE(rounding, nullptr);
  EXPECT_EQ(rounding->constructorNames(), (std::vector<std::string>{"Floor", "Ceil", "Round", "None"}));
  struct Case {
    const char* name;
    double value;
  };
  const Case cases[] = {{"Floor", 2}, {"Ceil", 3}, {"Round", 3}, {"None", 2.5}};
  const Dynamic ui = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.addons.ui.BkUI"), {});
  for (const Case& c : cases) {
    // The mode made by name is what the container's rounding takes by name.
    const Dynamic args[] = {Dynamic(2.5), rounding->create(c.name, {})};
    EXPECT_EQ(rt::Reflect::callMethod(ui, "doRound", rt::Args(args, 2)).toFloat(), c.value) << c.name;
  }
  const Dynamic notAMode[] = {Dynamic(2.5), Dynamic("Floor")};
  EXPECT_NE(testing::thrownBy([&] { rt::Reflect::callMethod(ui, "doRound", rt::Args(notAMode, 2)); }),
            "(nothing thrown)");
  EXPECT_NE(testing::thrownBy([&] { rounding->create("Nearest", {}); }), "(nothing thrown)");
}

TEST_F(HelperEdges, ByNameEnumsOfTheToolkitPrintByName) {
  EXPECT_EQ(toString(Rounding::Floor), "Rounding.Floor");
  EXPECT_EQ(toString(BkUI::getRound(rt::Xml::parse(R"(<e round="up"/>)")->document_element())), "Rounding.Ceil");
  std::ostringstream printed;
  printed << Rounding::None;
  EXPECT_EQ(printed.str(), "Rounding.None");
  // Every value made by name prints as its enumeration's name and its own.
  const char* const enums[] = {"brindlekit.addons.ui.Rounding", "brindlekit.addons.ui.BkUIDropDownMenuDropDirection",
                               "brindlekit.addons.ui.LineAxis", "brindlekit.addons.ui.SortMethod"};
  for (const char* name : enums) {
    const rt::EnumInfo* info = rt::ClassRegistry::instance().findEnum(name);
    ASSERT_NE(info, nullptr) << name;
    const std::string shortName = std::string(name).substr(std::string(name).rfind('.') + 1);
    for (const std::string& value : info->constructorNames()) {
      const Dynamic made = info->create(value, {});
      EXPECT_EQ(made.toString(), shortName + "." + value) << name;
      // Made twice, it is the same value: scripts compare them.
      EXPECT_TRUE(made == info->create(value, {})) << name << "." << value;
    }
  }
  EXPECT_EQ(ui_reflection::enumText("brindlekit.addons.ui.Rounding", 9), "Rounding.9");
}

// The cursor's gamepad preference: GamepadID is made with the pad's id and
// prints it; the cursor keeps the id it was given and reads it back.
TEST_F(HelperEdges, TheGamepadPreferenceIsMadeByNameWithItsId) {
  const rt::EnumInfo* info = rt::Type::resolveEnum("brindlekit.addons.ui.GamepadAutoConnectPreference");
  ASSERT_NE(info, nullptr);
  const Dynamic id[] = {Dynamic(2)};
  const Dynamic padTwo = rt::Type::createEnum(info, "GamepadID", rt::Args(id, 1));
  EXPECT_EQ(padTwo.toString(), "GamepadAutoConnectPreference.GamepadID(2)");
  EXPECT_NE(testing::thrownBy([&] { rt::Type::createEnum(info, "GamepadID", {}); }), "(nothing thrown)");
  EXPECT_EQ(rt::Type::createEnum(info, "LastActive", {}).toString(), "GamepadAutoConnectPreference.LastActive");

  const Dynamic cursor = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.addons.ui.BkUICursor"), {});
  rt::Reflect::setProperty(cursor, "gamepadAutoConnect", padTwo);
  auto* held = rt::dynamicCast<BkUICursor>(cursor.asInstance()).get();
  EXPECT_EQ(held->gamepadAutoConnect.kind, GamepadAutoConnectPreference::Kind::GamepadID);
  EXPECT_EQ(held->gamepadAutoConnect.id, 2);
  EXPECT_EQ(rt::Reflect::getProperty(cursor, "gamepadAutoConnect").toString(), "GamepadAutoConnectPreference.GamepadID(2)");
  rt::Reflect::setProperty(cursor, "gamepadAutoConnect", rt::Type::createEnum(info, "Never", {}));
  EXPECT_TRUE(rt::Reflect::getProperty(cursor, "gamepadAutoConnect") == rt::Type::createEnum(info, "Never", {}));
  // A value of another enumeration, or a text, is no preference.
  const rt::EnumInfo* axis = rt::Type::resolveEnum("brindlekit.addons.ui.LineAxis");
  EXPECT_THROW(rt::Reflect::setProperty(cursor, "gamepadAutoConnect", rt::Type::createEnum(axis, "VERTICAL", {})),
               rt::Error);
  EXPECT_THROW(rt::Reflect::setProperty(cursor, "gamepadAutoConnect", Dynamic("Never")), rt::Error);
  EXPECT_EQ(held->gamepadAutoConnect.kind, GamepadAutoConnectPreference::Kind::Never);
}

}  // namespace
}  // namespace brindlekit::test
