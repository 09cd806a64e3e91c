// Sprite drawing utilities, code-point string utilities, the integer range of
// text formats and the bitmap merge reached by name.
#include "brindlekit/BkSprite.h"
#include "brindlekit/ByNameTable.h"
#include "brindlekit/math/BkMathReflection.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/math/BkRect.h"
#include "brindlekit/sprite/SpriteFixture.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/text/BkTextFormatRange.h"
#include "brindlekit/util/BkBitmapDataUtil.h"
#include "brindlekit/util/BkUtilReflection.h"
#include "runtime/AnonObject.h"
#include "runtime/Convert.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// Checks by-name calls against the native objects behind them: a row acts through a class value,
// then often reads the sprite, bitmap, range or record directly to see that the caller's object
// changed. Rows within a test share these objects and run on the state left by earlier ones. A row
// whose action returns an empty value does nothing itself; it checks another effect of a preceding
// call. Colours are passed as signed 32-bit integers, so expected pixels go through the same
// conversion as arguments.
D argb(uint32_t value) { return D(static_cast<int32_t>(value)); }

class UtilReflectionTest : public SpriteFixture {
 protected:
  // The base fixture is set up first, then the classes are registered, because the tests look them
  // up by name and pass points, rectangles and sprites as dynamic values.
  void SetUp() override {
    SpriteFixture::SetUp();
    BkPoint::registerClass();
    BkRect::registerClass();
    BkSprite::registerClass();
    BkMathReflection::registerClasses();
    BkUtilReflection::registerClasses();
    BkBitmapDataUtil::registerClass();
  }
};

// The drawing rows paint over one another on a single 20 x 20 canvas, so their order decides what
// a sampled pixel shows.
TEST_F(UtilReflectionTest, SpriteUtilitiesByName) {
  D util = classNamed("brindlekit.util.BkSpriteUtil");
  auto sprite = canvas(20, 20);
  D s(sprite);
  // Reads the bitmap when called, not when the row is built, so a row sees the canvas as its own
  // action left it.
  auto pixel = [&](int x, int y) { return argb(sprite->graphic->bitmap->getPixel32(x, y)); };
  // Only colour and thickness are given; the draw call must fill in the rest on this same record,
  // which a later row checks through miterLimit. The two-pixel outline straddles the rectangle's
  // edge at x = 2, so column 1 is red while (6, 6) shows the blue fill.
  D line(rt::make<rt::AnonObject>());
  line.asObject()->set("color", argb(0xFFFF0000));
  line.asObject()->set("thickness", D(2.0));
  // Left empty so that the smoothing value found on it later can only have come from the draw
  // call.
  D options(rt::make<rt::AnonObject>());
  // Spans the whole canvas. The sample at (15, 15) lies outside the earlier rectangle, which ends
  // at 12, so it turns from green to white only if the polygon was filled.
  D polygon = rt::toDynamic(std::vector<rt::Ref<BkPoint>>{rt::make<BkPoint>(0, 0), rt::make<BkPoint>(19, 0),
                                                           rt::make<BkPoint>(19, 19), rt::make<BkPoint>(0, 19)});
  auto a = rt::make<BkSprite>(-50, 0);
  auto b = rt::make<BkSprite>(0, 0);

  runRows({
      {"fill", [&] { return call(util, "fill", {s, argb(0xFF00FF00)}); }, argb(0xFF00FF00), [&] { return pixel(5, 5); }},
      {"drawRect with a line-style record and draw options",
       [&] { return call(util, "drawRect", {s, D(2), D(2), D(10), D(10), argb(0xFF0000FF), line, options}); },
       argb(0xFF0000FF), [&] { return pixel(6, 6); }},
      {"the outline took the record's colour", [&] { return D(); }, argb(0xFFFF0000), [&] { return pixel(1, 6); }},
      {"the record got the filled-in miter limit", [&] { return D(); }, D(3.0), [&] { return read(line, "miterLimit"); }},
      {"and the options their smoothing", [&] { return D(); }, D(false), [&] { return read(options, "smoothing"); }},
      {"drawPolygon with points", [&] { return call(util, "drawPolygon", {s, polygon, argb(0xFFFFFFFF)}); },
       argb(0xFFFFFFFF), [&] { return pixel(15, 15); }},
      {"getDefaultLineStyle makes a record when given none", [&] { return read(call(util, "getDefaultLineStyle"), "color"); },
       argb(0xFFFFFFFF)},
      {"bound by name", [&] {
         // Placed beyond the right limit on purpose: with a width of 20 and a maximum of 30, the
         // sprite must be brought back to x = 30 - 20 = 10.
         sprite->x = 50;
         return call(util, "bound", {s, D(0), D(30)});
       },
       D(10.0), [&] { return D(sprite->x); }},
      {"space by name", [&] {
         // The first sprite goes to the start x of 5 and the second one step further, 5 + 7 = 12,
         // whatever their earlier positions.
         return call(util, "space", {rt::toDynamic(std::vector<rt::Ref<BkObject>>{a, b}), D(5), D(0), D(7)});
       },
       D(12.0), [&] { return D(b->x); }},
      {"flicker then isFlickering", [&] { return call(util, "flicker", {s, D(1)}); }, D(true),
       [&] { return call(util, "isFlickering", {s}); }},
      {"stopFlickering", [&] { return call(util, "stopFlickering", {s}); }, D(false),
       [&] { return call(util, "isFlickering", {s}); }},
  });
}

// Positions and lengths count code points, not storage units. The buffer rows also show that
// adding a character leaves the original buffer unchanged.
TEST_F(UtilReflectionTest, CodePointsAndTheirBufferByName) {
  D unicode = classNamed("brindlekit.util.BkUnicodeUtil");
  D buffer = rt::Type::createInstance(classNamed("brindlekit.util._BkUnicodeUtil.UnicodeBuffer").asClass(), {{D("a")}});
  // Four code points but seven bytes in UTF-8. A start of -3 therefore means index 4 - 3 = 1, the
  // emoji, and index 4 is already past the end.
  const std::string text = "x\U0001F600yz";  // a character outside the basic plane counts once
  runRows({
      {"uLength", [&] { return call(unicode, "uLength", {D(text)}); }, D(4)},
      {"uSub from the end", [&] { return call(unicode, "uSub", {D(text), D(-3), D(2)}); }, D("\U0001F600y")},
      {"uCharCodeAt combines the pair", [&] { return call(unicode, "uCharCodeAt", {D(text), D(1)}); }, D(0x1F600)},
      {"uCharCodeAt past the end is null", [&] { return call(unicode, "uCharCodeAt", {D(text), D(4)}); }, D()},
      {"uEquals", [&] { return call(unicode, "uEquals", {D(text), D(text)}); }, D(true)},
      {"addChar makes a new buffer", [&] { return call(call(buffer, "addChar", {D(0xE9)}), "toString"); }, D("a\u00E9")},
      {"and leaves the old one", [&] { return call(buffer, "toString"); }, D("a")},
  });
}

TEST_F(UtilReflectionTest, FormatRangesAndBitmapMergeByName) {
  BkText::registerClass();
  auto range = rt::make<BkTextFormatRange>(rt::make<BkTextFormat>(), 2, 5);
  // Wraps the same object that range points to, so a write made by name can be checked on the
  // native side.
  D r(range);
  D util = classNamed("brindlekit.util.BkBitmapDataUtil");
  auto source = rt::make<display::BitmapData>(4, 4, true, 0xFFFF0000u);
  auto dest = rt::make<display::BitmapData>(4, 4, true, 0xFF0000FFu);
  // Starts two columns left of the source, so clipping leaves a width of 2 and moves the
  // destination x from 0 to 2. Both objects are kept in variables because merge changes them and
  // later rows read them back.
  D sourceRect(rt::make<BkRect>(-2, 0, 4, 4));
  D destPoint(rt::make<BkPoint>(0, 0));
  runRows({
      {"a format range's range", [&] { return read(read(r, "range"), "end"); }, D(5)},
      {"written through the range object", [&] { return write(read(r, "range"), "start", D(3)); }, D(3),
       [&] { return D(range->range->start); }},
      {"a null range is refused", [&] {
         // Turns the expected exception into a value the row can compare; a write that is accepted
         // reaches the false below and fails the row.
         try {
           write(r, "range", D());
         } catch (const rt::Error&) {
           return D(true);
         }
         return D(false);
       },
       D(true)},
      {"the scratch matrix is one shared matrix", [&] {
         // Identity is compared, not contents: an equal copy would not do, since changes made
         // through one would be missed by the other.
         return D(read(util, "matrix").asInstance().get() == BkBitmapDataUtil::matrix.get());
       },
       D(true)},
      {"merge takes rectangle and point objects", [&] {
         // A multiplier of 256 takes the source channel in full and 0 keeps the destination's. Red
         // over blue with 256, 0, 0, 256 thus gives red 255 from the source and blue 255 from the
         // destination, 0xFFFF00FF.
         return call(util, "merge", {D(source), sourceRect, D(dest), destPoint, D(256), D(0), D(0), D(256)});
       },
       argb(0xFFFF00FF), [&] { return argb(dest->getPixel32(2, 0)); }},
      {"left of the clipped point the destination is kept", [&] { return D(); }, argb(0xFF0000FF),
       [&] { return argb(dest->getPixel32(1, 0)); }},
      {"the caller's rectangle is clipped in place", [&] { return D(); }, D(2.0), [&] { return read(sourceRect, "width"); }},
      {"and the caller's point moved with it", [&] { return D(); }, D(2.0), [&] { return read(destPoint, "x"); }},
  });
}

TEST_F(UtilReflectionTest, ReleasingSortingAndLabelledValuesByName) {
  D destroyUtil = classNamed("brindlekit.util.BkDestroyUtil");
  D sort = classNamed("brindlekit.util.BkSort");
  D pairClass = classNamed("brindlekit.util.LabelValuePair");
  auto first = canvas(2, 2);
  auto second = canvas(2, 2);
  // Also contains the sprite that the first row destroys, so destroyArray meets an element already
  // destroyed. The local references keep both sprites readable afterwards.
  D list = rt::toDynamic(std::vector<rt::Ref<BkSprite>>{first, second});
  auto bitmap = rt::make<display::BitmapData>(4, 4, true, 0u);
  runRows({
      {"destroy calls the object's own destroy and answers null", [&] { return call(destroyUtil, "destroy", {D(first)}); },
       D(false), [&] { return D(first->exists); }},
      {"destroyArray empties the caller's array", [&] { return call(destroyUtil, "destroyArray", {list}); }, D(0),
       [&] { return D(static_cast<int32_t>(list.asArray()->size())); }},
      {"after destroying each element", [&] { return D(); }, D(false), [&] { return D(second->exists); }},
      {"null is left alone", [&] { return call(destroyUtil, "destroy", {D()}); }, D()},
      {"disposeIfNotEqual keeps a bitmap of that size", [&] {
         // The matching size has to come first, because the following row releases this same
         // bitmap; there a width of 2 against 4 is enough to get null back.
         return D(call(destroyUtil, "disposeIfNotEqual", {D(bitmap), D(4), D(4)}).asInstance().get() == bitmap.get());
       },
       D(true)},
      {"and releases one of another size", [&] { return call(destroyUtil, "disposeIfNotEqual", {D(bitmap), D(2), D(4)}); },
       D()},
      {"ASCENDING", [&] { return read(sort, "ASCENDING"); }, D(-1)},
      {"byY reads y by name", [&] {
         // With ASCENDING as -1, a first y of 5 against 2 gives the opposite sign, 1, placing the
         // larger y later.
         return call(sort, "byY", {read(sort, "ASCENDING"), D(rt::make<BkPoint>(0, 5)), D(rt::make<BkPoint>(0, 2))});
       },
       D(1)},
      {"a labelled value made by name", [&] {
         // The instance is made without arguments and filled by create, whose return value is read
         // here, so create must hand back the filled pair.
         D pair = rt::Type::createInstance(pairClass.asClass(), {});
         return read(call(pair, "create", {D("speed"), D(2.5)}), "value");
       },
       D(2.5)},
      {"weak", [&] { return read(call(pairClass, "weak", {D("x"), D(1)}), "label"); }, D("x")},
      {"the alignments", [&] { return rt::Type::createEnum(rt::Type::resolveEnum("brindlekit.util.BkVerticalAlign"), "BOTTOM", {}); },
       D(2)},
  });
}

}  // namespace
}  // namespace brindlekit::testing
