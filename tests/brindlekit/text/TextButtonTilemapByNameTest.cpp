// Texts, buttons and tilemaps reachable by name with the rendering, label and
// map-loading members their documents list.
#include <gtest/gtest.h>

#include "brindlekit/graphics/GraphicsFixture.h"
#include "brindlekit/text/BkText.h"
#include "brindlekit/tile/BkBaseTilemap.h"
#include "brindlekit/tile/BkTileblock.h"
#include "brindlekit/ui/BkButton.h"
#include "display/text/TextFormat.h"
#include "runtime/Convert.h"
#include "runtime/DynamicArray.h"
#include "runtime/Error.h"
#include "display/BitmapData.h"
#include "runtime/Reflect.h"
#include "runtime/Type.h"
#include "tests/brindlekit/ClassCompleteness.h"

namespace brindlekit::testing {
namespace {

using D = rt::Dynamic;

// Fixture for looking up classes and members by name. Class names resolve through the runtime's
// type registry, so the four classes are registered in SetUp, before a test body asks for one.
class TextButtonTilemapByName : public GraphicsFixture {
 protected:
  // The base set-up runs first, so the graphics environment exists before the classes are
  // registered.
  void SetUp() override {
    GraphicsFixture::SetUp();
    BkText::registerClass();
    BkButton::registerClass();
    BkBaseTilemap::registerClass();
    BkTileblock::registerClass();
  }
};

// Each row gives a class name, a maker of constructor arguments and the expected members; + joins
// the member lists into one. A nullptr maker marks a class listed without constructor arguments.
// The reads rows also carry a value: a fresh text has an empty array of format ranges and a null
// border transform, and a fresh tilemap a null _randomLambda.
TEST_F(TextButtonTilemapByName, MembersOfTextsButtonsAndMaps) {
  checkClasses({
      {"brindlekit.text.BkText", [] { return std::vector<D>{D(0), D(0), D(100), D("Wobbet")}; },
       std::vector<MemberRow>{readable("_defaultFormat"), readable("_formatAdjusted"), reads("_formatRanges", D(rt::make<rt::DynamicArray>())),
                              writable("_regen", D(true)), readable("_borderPixels"), readable("_hasBorderAlpha"),
                              reads("_borderColorTransform", D())} +
           methods({"stampOnAtlas", "updateDefaultFormat", "dtfCopy", "drawTextFieldTo", "copyTextWithOffset",
                    "regenGraphic", "drawFrame", "updateColorTransform", "set_graphic", "set_frames"}) +
           staticMethods({"copyTextFormat"})},
      {"openfl.text.TextField", nullptr,
       {readable("text"), readable("defaultTextFormat"), method("setTextFormat"), method("getTextFormat")}},
      {"brindlekit.text.BkTextAlign", nullptr,
       std::vector<MemberRow>{staticReadable("LEFT"), staticReadable("JUSTIFY")} + staticMethods({"fromOpenFL", "toOpenFL"})},
      {"brindlekit.ui.BkTypedButton", nullptr,
       std::vector<MemberRow>{readable("_spriteLabel"), readable("currentInput")} +
           methods({"set_label", "updateLabelPosition", "updateLabelAlpha", "onUpEventListener", "stampOnAtlas",
                    "get_justReleased", "graphicLoaded", "setupAnimation", "updateStatusAnimation"})},
      {"brindlekit.ui.BkButton", [] { return std::vector<D>{D(0), D(0), D("Play")}; },
       std::vector<MemberRow>{readable("currentInput")} + methods({"initLabel", "resetHelpers"})},
      {"brindlekit.tile.BkBaseTilemap", [] { return std::vector<D>{}; },
       std::vector<MemberRow>{reads("_randomLambda", D())} +
           methods({"loadMapFrom2DArray", "loadMapFromGraphic", "getBounds", "tileAtPointAllowsCollisions",
                    "tilemapOverlapsCallback"})},
      {"brindlekit.tile.BkTileblock", [] { return std::vector<D>{D(0), D(0), D(16), D(16)}; }, {method("loadFrames")}},
  });
}

// The text's field takes a default format by name, which the text's copy of
// it then shows, and formats applied over a range of characters.
TEST_F(TextButtonTilemapByName, TheTextFieldsFormatsByName) {
  // The text is built and used through reflection alone, so a member that cannot be reached by
  // name fails here even if direct C++ calls work. "Wobbet" has six characters, indices 0 to 5,
  // which the range checks below rely on.
  const D text = rt::Type::createInstance(rt::Type::resolveClass("brindlekit.text.BkText"),
                                          std::vector<D>{D(0), D(0), D(100), D("Wobbet")});
  const D field = rt::Reflect::getProperty(text, "textField");
  // A null default format is refused with an error, and the same field must still accept a real
  // format afterwards.
  EXPECT_THROW(rt::Reflect::setProperty(field, "defaultTextFormat", D()), rt::Error);
  auto format = rt::make<display::TextFormat>(std::optional<std::string>("DejaVu Sans"), 20.0);
  rt::Reflect::setProperty(field, "defaultTextFormat", D(format));
  const D copy = rt::Reflect::callMethod(text, "dtfCopy", {});
  // A fatal check, because the next line unwraps the instance. There value_or(0) turns a missing
  // size into a mismatch with 20 instead of a bad access.
  ASSERT_TRUE(copy.isInstance());
  EXPECT_EQ(rt::dynamicCast<display::TextFormat>(copy.asInstance())->size.value_or(0), 20);
  // A format applied by name over the first two characters.
  auto bold = rt::make<display::TextFormat>(std::nullopt);
  // Only bold is set on this format; the font is left absent.
  bold->bold = true;
  // The range runs from 0 up to but not including 2. The count handed to rt::Args has to match the
  // array's length, since only a pointer goes with it.
  const D boldArgs[] = {D(bold), D(0), D(2)};
  rt::Reflect::callMethod(field, "setTextFormat", rt::Args(boldArgs, 3));
  const D first[] = {D(0)};
  const D last[] = {D(5)};
  // Character 0 lies inside the range and character 5, the last one, outside it. An unset bold
  // reads as false, so the first check needs bold to be really set, while the second accepts
  // either unset or false.
  EXPECT_TRUE(rt::dynamicCast<display::TextFormat>(rt::Reflect::callMethod(field, "getTextFormat", rt::Args(first, 1)).asInstance())->bold.value_or(false));
  EXPECT_FALSE(rt::dynamicCast<display::TextFormat>(rt::Reflect::callMethod(field, "getTextFormat", rt::Args(last, 1)).asInstance())->bold.value_or(false));
}

// The border layer's transform is made by the first rebuild that blends a
// border that is not opaque, and carries that border's alpha; an opaque
// border leaves it absent.
TEST_F(TextButtonTilemapByName, TheBorderTransformCarriesTheBorderAlpha) {
  auto opaque = rt::make<BkText>(0, 0, 100, "Wobbet");
  opaque->setBorderStyle(BkTextBorderStyle::OUTLINE, 0xFF000000u, 2, 1);
  // The rebuild is called directly, so the transform can be inspected at once without drawing a
  // frame.
  opaque->regenGraphic();
  EXPECT_TRUE(rt::Reflect::getProperty(D(opaque), "_borderColorTransform").isNull());

  auto text = rt::make<BkText>(0, 0, 100, "Wobbet");
  // The top byte of the colour is its alpha: 0x80 is 128, so the expected multiplier is 128 / 255,
  // about 0.5.
  text->setBorderStyle(BkTextBorderStyle::OUTLINE, 0x80000000u, 2, 1);
  text->regenGraphic();
  const D transform = rt::Reflect::getProperty(D(text), "_borderColorTransform");
  ASSERT_FALSE(transform.isNull());
  EXPECT_DOUBLE_EQ(rt::Reflect::field(transform, "alphaMultiplier").toFloat(), 128.0 / 255);
  // The border is black, yet the red multiplier stays 1: the colour itself is not folded into the
  // transform.
  EXPECT_DOUBLE_EQ(rt::Reflect::field(transform, "redMultiplier").toFloat(), 1);
  // A second style on the same text must reach the transform as well: 0x40 is 64, giving 64 / 255.
  // The property is fetched again, so the check holds whether the object is updated in place or
  // replaced.
  text->setBorderStyle(BkTextBorderStyle::OUTLINE, 0x40000000u, 2, 1);
  text->regenGraphic();
  EXPECT_DOUBLE_EQ(
      rt::Reflect::field(rt::Reflect::getProperty(D(text), "_borderColorTransform"), "alphaMultiplier").toFloat(),
      64.0 / 255);
}

}  // namespace
}  // namespace brindlekit::testing
