// The colour value and the colour-transform utilities reached by name.
#include "brindlekit/ByNameTable.h"
#include "brindlekit/util/BkColorReflection.h"
#include "runtime/AnonObject.h"
#include "runtime/Function.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// Exercises registered classes purely by name: classNamed yields a class value, then read and call
// reach its fields and functions. A row holds a label, an action and an expected value; an
// optional second callback supplies the value to compare when an effect matters more than the
// action's result. Both tests register the classes before looking one up. Colours travel as signed
// 32-bit integers, so argb converts the hex form: 0xFF00FFFF becomes -16711681.
D argb(uint32_t value) { return D(static_cast<int32_t>(value)); }

TEST(ColorReflectionTest, ColourFunctionsAndComponentsByName) {
  BkColorReflection::registerClasses();
  D color = classNamed("brindlekit.util.BkColor");
  // The ease ignores its argument, so the gradient entry read below must be the halfway blend:
  // blue 254 gives 127, or 0x7F.
  D half(rt::Function::closure([](rt::Args) { return D(0.5); }));
  // Components are held to one byte: a green of 300 is stored as 255, turning 0x80402010 into
  // 0x8040FF10.
  runRows({
      {"a constant", [&] { return read(color, "CYAN"); }, argb(0xFF00FFFF)},
      {"fromRGB with the default alpha", [&] { return call(color, "fromRGB", {D(255), D(128), D(0)}); }, argb(0xFFFF8000)},
      {"fromString of a name", [&] { return call(color, "fromString", {D("red")}); }, argb(0xFFFF0000)},
      {"fromString of nonsense is null", [&] { return call(color, "fromString", {D("not a colour")}); }, D()},
      {"get_red", [&] { return call(color, "get_red", {argb(0x80402010)}); }, D(0x40)},
      {"set_green returns the changed colour", [&] { return call(color, "set_green", {argb(0x80402010), D(300)}); },
       argb(0x8040FF10)},
      {"set_alphaFloat", [&] { return call(color, "set_alphaFloat", {argb(0xFF000000), D(0.0)}); }, argb(0x00000000)},
      {"get_hue", [&] { return call(color, "get_hue", {argb(0xFF00FF00)}); }, D(120.0)},
      {"setRGB", [&] { return call(color, "setRGB", {argb(0), D(1), D(2), D(3)}); }, argb(0xFF010203)},
      {"interpolate with the default factor", [&] { return call(color, "interpolate", {argb(0xFF000000), argb(0xFF0000FE)}); },
       argb(0xFF00007F)},
      {"gradient with an ease function", [&] {
         return call(color, "gradient", {argb(0xFF000000), argb(0xFF0000FE), D(2), half}).asArray()->get(1);
       },
       argb(0xFF00007F)},
      {"getTriadicHarmony", [&] { return read(call(color, "getTriadicHarmony", {argb(0xFFFF0000)}), "color1"); },
       argb(0xFFFF0000)},
      {"toHexString", [&] { return call(color, "toHexString", {argb(0xFF102030), D(false)}); }, D("0x102030")},
  });
}

// The rows share one record and depend on their order: it starts empty, so absent multipliers must
// count as neutral, then gains offsets, then multipliers.
TEST(ColorReflectionTest, TransformUtilitiesWorkOnAnyObjectWithTheEightNumbers) {
  BkColorReflection::registerClasses();
  D util = classNamed("brindlekit.util.BkColorTransformUtil");
  D transform(rt::make<rt::AnonObject>());
  runRows({
      {"a record without the numbers is neutral", [&] { return call(util, "hasRGBAMultipliers", {transform}); }, D(false)},
      {"setOffsets writes into the caller's record",
       [&] { return call(util, "setOffsets", {transform, D(-255), D(0), D(0), D(10)}); }, D(-255.0),
       [&] { return read(transform, "redOffset"); }},
      {"hasRGBOffsets", [&] { return call(util, "hasRGBOffsets", {transform}); }, D(true)},
      {"setMultipliers returns the same record", [&] {
         // Comparing pointers shows that the caller's own record comes back. An alpha of 0.5 with
         // RGB at 1 lets the next two rows tell the RGB check from the RGBA one.
         D result = call(util, "setMultipliers", {transform, D(1), D(1), D(1), D(0.5)});
         return D(result.asObject().get() == transform.asObject().get());
       },
       D(true)},
      {"only alpha changed: RGB multipliers are neutral", [&] { return call(util, "hasRGBMultipliers", {transform}); },
       D(false)},
      {"RGBA multipliers are not", [&] { return call(util, "hasRGBAMultipliers", {transform}); }, D(true)},
  });
}

}  // namespace
}  // namespace brindlekit::testing
