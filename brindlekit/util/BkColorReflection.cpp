/*
 * Exposes the colour value and the transform helpers as static functions that are looked up by
 * name and take one argument list. A call unpacks its arguments with the small readers at the top,
 * runs the matching C++ function and boxes the result. Colours cross this border as plain int32_t
 * numbers: color() wraps one on the way in and colorValue() unwraps it on the way out. Transforms
 * cross as objects, so changeTransform() copies the numbers out, alters the copy and writes it
 * back. registerClasses() is the way in, and it registers both classes together.
 */
#include "brindlekit/util/BkColorReflection.h"

#include "brindlekit/math/DisplayValueArgs.h"
#include "brindlekit/math/ReflectionArgs.h"
#include "brindlekit/util/BkColor.h"
#include "brindlekit/util/BkColorTransformUtil.h"
#include "runtime/AnonObject.h"
#include "runtime/ClassBuilder.h"
#include "runtime/ClassRegistry.h"
#include "runtime/StringMap.h"

namespace brindlekit {

namespace {

using namespace reflection_args;

// Registry entries for the two static-only classes.
class BkColorClass : public rt::Object {};
class BkColorTransformUtilClass : public rt::Object {};

// Hands the fallback on to value(), so a call site states its own default next to the argument
// index, such as 255 for an alpha. Without one the default is 0.
int32_t integer(rt::Args args, size_t i, int32_t fallback = 0) { return value<int32_t>(args, i, fallback); }
BkColor color(rt::Args args, size_t i) { return BkColor(integer(args, i)); }
// The result is signed, so a colour whose alpha is 0x80 or more comes out negative: opaque red
// 0xFFFF0000 is boxed as -65536. Code that compares boxed colours has to compare them as int32_t
// too.
rt::Dynamic colorValue(BkColor c) { return rt::Dynamic(static_cast<int32_t>(c)); }

// The range constructor converts each BkColor to int32_t and keeps the order. An empty input gives
// an empty list, not null.
rt::Dynamic colorList(const std::vector<BkColor>& colors) {
  std::vector<int32_t> values(colors.begin(), colors.end());
  return rt::toDynamic(values);
}

// Serves the analogous and the split-complement harmonies, which share these three field names.
// The triadic harmony has other names and builds its own record.
rt::Dynamic harmony(const HarmonyColors& colors) {
  auto record = rt::make<rt::AnonObject>();
  record->set("original", colorValue(colors.original));
  record->set("warmer", colorValue(colors.warmer));
  record->set("colder", colorValue(colors.colder));
  return rt::Dynamic(record);
}

// (colour, value) -> the colour after the setter: the setters of the
// channels and of the colour-space components share this shape.
template <class V, V (BkColor::*Setter)(V)>
rt::Dynamic setComponent(rt::Args a) {
  // The setter needs an object to work on, so it gets a local copy made from the integer.
  BkColor c = color(a, 0);
  (c.*Setter)(value<V>(a, 1, V()));
  // The setter itself returns only the component, and that is dropped. The whole colour is
  // returned instead, because the caller has no other way to receive the change.
  return colorValue(c);
}

// The getter is a template argument, not a captured value, so each instantiation is an ordinary
// function that can be registered by address.
template <class V, V (BkColor::*Getter)() const>
rt::Dynamic getComponent(rt::Args a) {
  return rt::Dynamic(((color(a, 0)).*Getter)());
}

// Registers a pair of functions from one bare name: "red" becomes "get_red" and "set_red". V has
// to match the type that both member functions use, or the instantiation does not compile.
template <class V, V (BkColor::*Getter)() const, V (BkColor::*Setter)(V)>
void addComponent(rt::ClassBuilder<BkColorClass>& builder, const std::string& name) {
  builder.staticMethod("get_" + name, &getComponent<V, Getter>).staticMethod("set_" + name, &setComponent<V, Setter>);
}

// Takes the address of the constant and reads through it when called, not while the class is being
// registered. Registration therefore does not depend on the constant's value being ready.
template <const BkColor* C>
rt::Dynamic constant() {
  return colorValue(*C);
}

// Builds a new map on each call and boxes the colours as integers. Whatever a caller does to the
// returned map leaves BkColor's own table as it was, at the price of a full copy per read.
rt::Dynamic lookupTable() {
  auto map = rt::make<rt::StringMap>();
  for (const auto& [key, c] : BkColor::colorLookup()) map->set(key, colorValue(c));
  return rt::Dynamic(map);
}

// The builder is a named local because registration goes on in three stages: the constants, the
// functions, and then the component pairs, which addComponent() adds through a reference to it.
void registerColor() {
  using C = BkColor;
  rt::ClassBuilder<BkColorClass> builder("brindlekit.util.BkColor");
  builder.staticAccessor<&constant<&C::TRANSPARENT>>("TRANSPARENT")
      .staticAccessor<&constant<&C::WHITE>>("WHITE")
      .staticAccessor<&constant<&C::GRAY>>("GRAY")
      .staticAccessor<&constant<&C::BLACK>>("BLACK")
      .staticAccessor<&constant<&C::GREEN>>("GREEN")
      .staticAccessor<&constant<&C::LIME>>("LIME")
      .staticAccessor<&constant<&C::YELLOW>>("YELLOW")
      .staticAccessor<&constant<&C::ORANGE>>("ORANGE")
      .staticAccessor<&constant<&C::RED>>("RED")
      .staticAccessor<&constant<&C::PURPLE>>("PURPLE")
      .staticAccessor<&constant<&C::BLUE>>("BLUE")
      .staticAccessor<&constant<&C::BROWN>>("BROWN")
      .staticAccessor<&constant<&C::PINK>>("PINK")
      .staticAccessor<&constant<&C::MAGENTA>>("MAGENTA")
      .staticAccessor<&constant<&C::CYAN>>("CYAN")
      .staticAccessor<&lookupTable>("colorLookup");
  // The lookup table is registered twice, above as an accessor and here as a getter function, and
  // both go through lookupTable(). In the functions that work on an existing colour, argument 0 is
  // that colour and the remaining arguments follow from index 1.
  builder
      .staticMethod("get_colorLookup", [](rt::Args) { return lookupTable(); })
      .staticMethod("fromInt", [](rt::Args a) { return colorValue(C::fromInt(integer(a, 0))); })
      .staticMethod("fromRGB",
                    [](rt::Args a) {
                      // Only alpha has a fallback of its own: leaving it out gives 255, an opaque
                      // colour, while an omitted red, green or blue falls back to 0.
                      return colorValue(C::fromRGB(integer(a, 0), integer(a, 1), integer(a, 2), integer(a, 3, 255)));
                    })
      .staticMethod("fromRGBFloat",
                    [](rt::Args a) {
                      // The same rule on the float scale, where opaque is 1 instead of 255.
                      return colorValue(C::fromRGBFloat(number(a, 0), number(a, 1), number(a, 2), number(a, 3, 1)));
                    })
      .staticMethod("fromCMYK",
                    [](rt::Args a) {
                      // Four ink components come first, which moves alpha to index 4.
                      return colorValue(
                          C::fromCMYK(number(a, 0), number(a, 1), number(a, 2), number(a, 3), number(a, 4, 1)));
                    })
      .staticMethod("fromHSB",
                    [](rt::Args a) {
                      return colorValue(C::fromHSB(number(a, 0), number(a, 1), number(a, 2), number(a, 3, 1)));
                    })
      .staticMethod("fromHSL",
                    [](rt::Args a) {
                      return colorValue(C::fromHSL(number(a, 0), number(a, 1), number(a, 2), number(a, 3, 1)));
                    })
      .staticMethod("fromString",
                    [](rt::Args a) {
                      // A failed parse has to stay distinct from a valid colour whose integer is
                      // 0, so failure is returned as an empty Dynamic and not as a number.
                      auto parsed = C::fromString(value<std::string>(a, 0, ""));
                      return parsed ? colorValue(*parsed) : rt::Dynamic();
                    })
      .staticMethod("getHSBColorWheel", [](rt::Args a) { return colorList(C::getHSBColorWheel(integer(a, 0, 255))); })
      .staticMethod("interpolate",
                    [](rt::Args a) { return colorValue(C::interpolate(color(a, 0), color(a, 1), number(a, 2, 0.5))); })
      .staticMethod("gradient",
                    [](rt::Args a) {
                      // Without a fourth argument this is an empty std::function, and it is passed
                      // on like that. Calling an empty one throws, so gradient() must test it
                      // before use.
                      auto ease = value<std::function<double(double)>>(a, 3, nullptr);
                      return colorList(C::gradient(color(a, 0), color(a, 1), integer(a, 2), ease));
                    })
      .staticMethod("add", [](rt::Args a) { return colorValue(C::add(color(a, 0), color(a, 1))); })
      .staticMethod("subtract", [](rt::Args a) { return colorValue(C::subtract(color(a, 0), color(a, 1))); })
      .staticMethod("multiply", [](rt::Args a) { return colorValue(C::multiply(color(a, 0), color(a, 1))); })
      .staticMethod("boundChannel", [](rt::Args a) { return rt::Dynamic(C::boundChannel(integer(a, 0))); })
      .staticMethod("getComplementHarmony", [](rt::Args a) { return colorValue(color(a, 0).getComplementHarmony()); })
      .staticMethod("getAnalogousHarmony",
                    [](rt::Args a) { return harmony(color(a, 0).getAnalogousHarmony(integer(a, 1, 30))); })
      .staticMethod("getSplitComplementHarmony",
                    [](rt::Args a) { return harmony(color(a, 0).getSplitComplementHarmony(integer(a, 1, 30))); })
      .staticMethod("getTriadicHarmony",
                    [](rt::Args a) {
                      // The three colours are computed once and then copied into the record under
                      // the names color1 to color3.
                      const TriadicColors colors = color(a, 0).getTriadicHarmony();
                      auto record = rt::make<rt::AnonObject>();
                      record->set("color1", colorValue(colors.color1));
                      record->set("color2", colorValue(colors.color2));
                      record->set("color3", colorValue(colors.color3));
                      return rt::Dynamic(record);
                    })
      .staticMethod("getDarkened", [](rt::Args a) { return colorValue(color(a, 0).getDarkened(number(a, 1, 0.2))); })
      .staticMethod("getLightened", [](rt::Args a) { return colorValue(color(a, 0).getLightened(number(a, 1, 0.2))); })
      .staticMethod("getInverted", [](rt::Args a) { return colorValue(color(a, 0).getInverted()); })
      .staticMethod("to24Bit", [](rt::Args a) { return colorValue(color(a, 0).to24Bit()); })
      .staticMethod("toHexString",
                    [](rt::Args a) { return rt::Dynamic(color(a, 0).toHexString(flag(a, 1, true), flag(a, 2, true))); })
      .staticMethod("toWebString", [](rt::Args a) { return rt::Dynamic(color(a, 0).toWebString()); })
      .staticMethod("getColorInfo", [](rt::Args a) { return rt::Dynamic(color(a, 0).getColorInfo()); })
      .staticMethod("setRGB",
                    [](rt::Args a) {
                      // The colour takes index 0, so the channels sit one place further on than in
                      // fromRGB: red is 1 and alpha is 4. An omitted alpha makes the result
                      // opaque; it does not keep the alpha that the colour had.
                      BkColor c = color(a, 0);
                      return colorValue(c.setRGB(integer(a, 1), integer(a, 2), integer(a, 3), integer(a, 4, 255)));
                    })
      .staticMethod("setRGBFloat",
                    [](rt::Args a) {
                      BkColor c = color(a, 0);
                      return colorValue(c.setRGBFloat(number(a, 1), number(a, 2), number(a, 3), number(a, 4, 1)));
                    })
      .staticMethod("setCMYK",
                    [](rt::Args a) {
                      BkColor c = color(a, 0);
                      // This has the longest argument list of the setters: the colour, four inks,
                      // and alpha at index 5.
                      return colorValue(c.setCMYK(number(a, 1), number(a, 2), number(a, 3), number(a, 4), number(a, 5, 1)));
                    })
      .staticMethod("setHSB",
                    [](rt::Args a) {
                      BkColor c = color(a, 0);
                      // Unlike fromHSB, this passes no alpha fallback, so number()'s own default
                      // applies when alpha is left out. The same holds for setHSL and
                      // setHSChromaMatch below.
                      return colorValue(c.setHSB(number(a, 1), number(a, 2), number(a, 3), number(a, 4)));
                    })
      .staticMethod("setHSL",
                    [](rt::Args a) {
                      BkColor c = color(a, 0);
                      return colorValue(c.setHSL(number(a, 1), number(a, 2), number(a, 3), number(a, 4)));
                    })
      .staticMethod("setHSChromaMatch",
                    [](rt::Args a) {
                      BkColor c = color(a, 0);
                      return colorValue(c.setHSChromaMatch(number(a, 1), number(a, 2), number(a, 3), number(a, 4)));
                    })
      .staticMethod("maxColor", [](rt::Args a) { return rt::Dynamic(color(a, 0).maxColor()); })
      .staticMethod("minColor", [](rt::Args a) { return rt::Dynamic(color(a, 0).minColor()); })
      .staticMethod("getThis", [](rt::Args a) { return colorValue(color(a, 0)); })
      .staticMethod("validate", [](rt::Args) { return rt::Dynamic(); });
  // The 0 to 255 channels use int32_t, and the float channels, inks and colour-space components
  // after them use double. A new component needs only one more line here, with the type that its
  // getter and setter use.
  addComponent<int32_t, &C::get_red, &C::set_red>(builder, "red");
  addComponent<int32_t, &C::get_green, &C::set_green>(builder, "green");
  addComponent<int32_t, &C::get_blue, &C::set_blue>(builder, "blue");
  addComponent<int32_t, &C::get_alpha, &C::set_alpha>(builder, "alpha");
  addComponent<double, &C::get_redFloat, &C::set_redFloat>(builder, "redFloat");
  addComponent<double, &C::get_greenFloat, &C::set_greenFloat>(builder, "greenFloat");
  addComponent<double, &C::get_blueFloat, &C::set_blueFloat>(builder, "blueFloat");
  addComponent<double, &C::get_alphaFloat, &C::set_alphaFloat>(builder, "alphaFloat");
  addComponent<double, &C::get_cyan, &C::set_cyan>(builder, "cyan");
  addComponent<double, &C::get_magenta, &C::set_magenta>(builder, "magenta");
  addComponent<double, &C::get_yellow, &C::set_yellow>(builder, "yellow");
  addComponent<double, &C::get_black, &C::set_black>(builder, "black");
  addComponent<double, &C::get_hue, &C::set_hue>(builder, "hue");
  addComponent<double, &C::get_saturation, &C::set_saturation>(builder, "saturation");
  addComponent<double, &C::get_brightness, &C::set_brightness>(builder, "brightness");
  addComponent<double, &C::get_lightness, &C::set_lightness>(builder, "lightness");
}

// The transform argument is read from the caller's object and, for the two
// setters, written back into it; the object is also the result.
template <class Change>
rt::Dynamic changeTransform(rt::Args a, Change change) {
  // This is a local value, so a change to it does not reach the caller's object by itself. A
  // missing argument is read as an empty Dynamic, which keeps a[0] from being touched when the
  // list is empty.
  display::ColorTransform transform = colorTransformValue(given(a, 0) ? a[0] : rt::Dynamic());
  change(transform);
  // Has to follow change(): it is the step that carries the new numbers back to the caller's
  // object.
  writeColorTransform(given(a, 0) ? a[0] : rt::Dynamic(), transform);
  return given(a, 0) ? a[0] : rt::Dynamic();
}

// Read-only counterpart of changeTransform(): it tests a local copy and writes nothing back. The
// test is a template argument, so the four predicates can be registered without a lambda each.
template <bool (*Test)(const display::ColorTransform&)>
rt::Dynamic testTransform(rt::Args a) {
  return rt::Dynamic(Test(colorTransformValue(given(a, 0) ? a[0] : rt::Dynamic())));
}

void registerColorTransformUtil() {
  using U = BkColorTransformUtil;
  // A temporary builder is enough here, since the whole class is registered in one chain.
  rt::ClassBuilder<BkColorTransformUtilClass>("brindlekit.util.BkColorTransformUtil")
      .staticMethod("setMultipliers",
                    [](rt::Args a) {
                      // Capturing the argument list by reference works because changeTransform()
                      // runs the lambda before it returns and does not store it.
                      return changeTransform(a, [&](display::ColorTransform& t) {
                        U::setMultipliers(t, number(a, 1), number(a, 2), number(a, 3), number(a, 4));
                      });
                    })
      .staticMethod("setOffsets",
                    [](rt::Args a) {
                      return changeTransform(a, [&](display::ColorTransform& t) {
                        U::setOffsets(t, integer(a, 1), integer(a, 2), integer(a, 3), integer(a, 4));
                      });
                    })
      .staticMethod("hasRGBMultipliers", &testTransform<&U::hasRGBMultipliers>)
      .staticMethod("hasRGBAMultipliers", &testTransform<&U::hasRGBAMultipliers>)
      .staticMethod("hasRGBOffsets", &testTransform<&U::hasRGBOffsets>)
      .staticMethod("hasRGBAOffsets", &testTransform<&U::hasRGBAOffsets>);
}

}  // namespace

void BkColorReflection::registerClasses() {
  // One name stands for both classes, because they are registered together below. A further class
  // added to this function belongs after this check as well.
  if (rt::ClassRegistry::instance().findClass("brindlekit.util.BkColor") != nullptr) return;
  registerColor();
  registerColorTransformUtil();
}

}  // namespace brindlekit
