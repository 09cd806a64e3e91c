// Scaled images: U's copies of images and tilesets in the bitmap cache
// (keys, sizes, drawn once per key), size correction to a ratio, bitmaps as
// flag grids, and the layout's scale rules that choose a scaled copy for
// sprites, nine-slices and bars by the game area's aspect ratio.
#include <gtest/gtest.h>

#include <map>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/ui/BkUI9SliceSprite.h"
#include "brindlekit/addons/ui/BkUIBar.h"
#include "brindlekit/addons/ui/BkUISprite.h"
#include "brindlekit/addons/ui/U.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/frontEnds/BitmapFrontEnd.h"
#include "display/BitmapData.h"
#include "runtime/Error.h"
#include "tests/brindlekit/addons/ui/UIImageFixture.h"

namespace brindlekit::test {
namespace {

// Scales small images and judges each result by its cache key, its size as text and a few pixels.
// A test puts an image in the fixture's table, asks U or a parsed layout for a scaled version,
// then looks in BkG's bitmap cache under the key it got or expects. The image has to be in the
// table before the call or layout that names it. Image calls use a short name such as "knob" for
// what is stored as "assets/gfx/knob.png", while the tileset calls use the stored name itself.
class ScaledImages : public UIImageLayoutTest {
 protected:
  // An image asset: left half red, right half blue, fully opaque.
  void image(const std::string& id, int width, int height) {
    auto bitmap = rt::make<display::BitmapData>(width, height, true, 0xFFFF0000u);
    // The blue part is width - width / 2 wide, so with an odd width it still reaches the right
    // edge.
    bitmap->fillRect(display::Rectangle(width / 2, 0, width - width / 2, height), 0xFF0000FFu);
    images[id] = bitmap;
  }
  // A key without a graphic gives null, which size() turns into "none", so a missing copy shows up
  // as a failed comparison and not as a null access.
  static rt::Ref<display::BitmapData> cachedBitmap(const std::string& key) {
    rt::Ref<BkGraphic> graphic = BkG::bitmap->get(key);
    return graphic ? graphic->bitmap : nullptr;
  }
  static std::string size(const rt::Ref<display::BitmapData>& b) {
    return b ? std::to_string(b->width()) + "x" + std::to_string(b->height()) : "none";
  }
};

TEST_F(ScaledImages, LoadScaledImageKeysSizesAndOneDrawPerKey) {
  image("assets/gfx/knob.png", 16, 16);
  image("assets/gfx/same.png", 32, 32);
  image("assets/gfx/bar.png", 100, 10);
  // Asked for at its own size, an image comes back under its plain key and no "_32x32" copy is
  // made.
  EXPECT_EQ(U::loadScaledImage("same", 32, 32).value_or("null"), "assets/gfx/same.png");
  EXPECT_FALSE(BkG::bitmap->checkCache("assets/gfx/same.png_32x32"));

  const std::string key = U::loadScaledImage("knob", 32, 32).value_or("null");
  EXPECT_EQ(key, "assets/gfx/knob.png_32x32");
  rt::Ref<display::BitmapData> first = cachedBitmap(key);
  EXPECT_EQ(size(first), "32x32");
  // The source changes colour at x = 8, the doubled copy at x = 16. A pixel at (30, 30) exists
  // only if the image was really stretched over the new area.
  EXPECT_EQ(first->getPixel32(2, 2), 0xFFFF0000u);
  EXPECT_EQ(first->getPixel32(30, 30), 0xFF0000FFu);
  EXPECT_EQ(U::loadScaledImage("knob", 32, 32).value_or("null"), key);
  EXPECT_EQ(cachedBitmap(key), first);  // served from the cache, not drawn again

  // A side of -1 keeps the image's own length, so -1 by 20 on the 100x10 bar gives 100x20.
  // Fractions are cut off, not rounded: 99.9 becomes 99, in the key as well as in the bitmap.
  const struct {
    double w, h;
    const char* key;
    const char* size;
  } cases[] = {{-1, 20, "assets/gfx/bar.png_100x20", "100x20"}, {99.9, 20, "assets/gfx/bar.png_99x20", "99x20"},
               {50, -1, "assets/gfx/bar.png_50x10", "50x10"}};
  for (const auto& c : cases) {
    EXPECT_EQ(U::loadScaledImage("bar", c.w, c.h).value_or("null"), c.key);
    EXPECT_EQ(size(cachedBitmap(c.key)), c.size) << c.key;
  }
  // The two failures differ: an unknown image gives an empty result the caller can test for, an
  // impossible size throws.
  EXPECT_FALSE(U::loadScaledImage("missing", 10, 10).has_value());
  EXPECT_THROW(U::loadScaledImage("bar", 1e9, 10), rt::Error);
}

TEST_F(ScaledImages, MonoScaleHeightScaleAndFlattening) {
  image("assets/gfx/icon.png", 10, 20);
  // A scale this close to 1 counts as no scaling, so the plain key comes back.
  EXPECT_EQ(U::loadMonoScaledImage("icon", 1.0005).value_or("null"), "assets/gfx/icon.png");
  EXPECT_TRUE(BkG::bitmap->checkCache("assets/gfx/icon.png"));
  EXPECT_EQ(U::loadMonoScaledImage("icon", 2).value_or("null"), "assets/gfx/icon.png_ScaleX2");
  EXPECT_EQ(size(cachedBitmap("assets/gfx/icon.png_ScaleX2")), "20x40");
  // The height is turned into a scale first, 30 / 20 = 1.5, which is why the key carries the scale
  // and the width follows as 15.
  EXPECT_EQ(U::loadImageScaleToHeight("icon", 30).value_or("null"), "assets/gfx/icon.png_ScaleX1.5");
  EXPECT_EQ(size(cachedBitmap("assets/gfx/icon.png_ScaleX1.5")), "15x30");
  // Caught by hand because the message is checked too; ADD_FAILURE covers the case where nothing
  // is thrown.
  try {
    U::loadMonoScaledImage("icon", 0);
    ADD_FAILURE() << "a scale of 0 was taken";
  } catch (const rt::Error& error) {
    EXPECT_EQ(error.message(), "Error! Scale must be positive & > 0! (Scale was = 0)");
  }
  EXPECT_FALSE(U::loadMonoScaledImage("missing", 2).has_value());
  image("assets/gfx/fresh.png", 4, 4);
  EXPECT_FALSE(U::loadMonoScaledImage("fresh", 3, true, true).has_value());  // cache first: not cached yet
  // The same flags succeed here because the plain icon is already in the cache, as checked above.
  EXPECT_EQ(U::loadMonoScaledImage("icon", 3, true, true).value_or("null"), "assets/gfx/icon.png_ScaleX3");

  // Half-transparent pixels flattened over black keep the image's alpha.
  auto ghost = rt::make<display::BitmapData>(4, 4, true, 0x80FFFFFFu);
  images["assets/gfx/ghost.png"] = ghost;
  const std::string flat = U::loadMonoScaledImage("ghost", 2, false, false, true).value_or("null");
  const uint32_t pixel = cachedBitmap(flat)->getPixel32(3, 3);
  EXPECT_EQ(pixel >> 24, 0x80u);
  // White at alpha 0x80 over black comes to about 0x80 per channel. The bound of 0xC0 leaves room
  // for rounding but still fails for untouched white.
  EXPECT_LT((pixel >> 16) & 0xFF, 0xC0u);  // darker than the white it was
}

TEST_F(ScaledImages, TilesetsAreScaledTileByTile) {
  image("sheet", 64, 32);
  // The sheet is 4 by 2 tiles of 16. Sizes are made whole per tile: at 1.4 a tile is 22.4, cut to
  // 22, so the sheet is 88x44 and not 89x44. A target height replaces the scaled one for each
  // tile: 2 rows of 24 give 48.
  const struct {
    double scale;
    int targetH;
    const char* size;
  } cases[] = {{2, -1, "128x64"}, {1.4, -1, "88x44"}, {2, 24, "128x48"}, {1, -1, "64x32"}};
  for (const auto& c : cases) {
    EXPECT_EQ(size(U::scaleTileBmp("sheet", c.scale, 16, 16, -1, c.targetH)), c.size) << c.scale;
  }
  // Each tile is drawn on its own: the tile left of the middle stays red to its edge.
  rt::Ref<display::BitmapData> doubled = U::scaleTileBmp("sheet", 2, 16, 16);
  // The colours meet at x = 32 in the source and at 64 here. Smoothing the sheet as a whole could
  // blend the two pixels beside that line.
  EXPECT_EQ(doubled->getPixel32(63, 10), 0xFFFF0000u);
  EXPECT_EQ(doubled->getPixel32(64, 10), 0xFF0000FFu);
  EXPECT_FALSE(U::scaleTileBmp("missing", 2, 16, 16));
  EXPECT_EQ(U::scaleAndStoreTileset("sheet", 2, 16, 16), "sheet_x2");
  EXPECT_EQ(size(cachedBitmap("sheet_x2")), "128x64");
  EXPECT_THROW(U::scaleTileBmp("sheet", 2, 0, 16), rt::Error);
}

TEST_F(ScaledImages, ApplyResizeAndFlagGrids) {
  // With ratio 2, axis 1 keeps the width and sets the height to 100 / 2 = 50, while axis 0 keeps
  // the height and sets the width to 10 / 2 = 5. A ratio of 0 or less leaves the shape alone, and
  // sides below 1 are raised to 1.
  const struct {
    double ratio;
    int axis;
    double w, h, x, y;
  } cases[] = {{2, 1, 100, 10, 100, 50}, {2, 0, 100, 10, 5, 10}, {0, 1, 0.5, 0, 1, 1}, {-1, 1, 30, 40, 30, 40}};
  for (const auto& c : cases) {
    rt::Ref<BkPoint> p = U::applyResize(c.ratio, c.axis, c.w, c.h);
    EXPECT_EQ(p->x(), c.x) << c.ratio << " " << c.axis;
    EXPECT_EQ(p->y(), c.y) << c.ratio << " " << c.axis;
  }
  auto grid = rt::make<display::BitmapData>(3, 2, true, 0xFF000000u);
  grid->setPixel32(1, 0, 0xFFFFFFFFu);
  grid->setPixel32(2, 1, 0xFFFFFFFFu);
  // Flags run row by row, 1 where the pixel has the given colour, so the white pixels at (1, 0)
  // and (2, 1) are the two zeros.
  EXPECT_EQ(U::bmpToArrayIntLayer(0x000000, *grid), (std::vector<int32_t>{1, 0, 1, 1, 1, 0}));
  EXPECT_EQ(U::bmpToArrayIntLayer(0xFF000000u, *grid), (std::vector<int32_t>(6, 0)));  // no alpha in the test
  // The text form uses the same match, with a line break between rows and none at the end.
  EXPECT_EQ(U::bmpToCSVLayer(0xFFFFFF, *grid), "0, 1, 0\n0, 0, 1");
  EXPECT_EQ(U::getBmp(rt::Dynamic(grid)), grid);
}

TEST_F(ScaledImages, LayoutScaleRulesChooseByScreenRatio) {
  image("assets/gfx/logo.png", 100, 20);
  image("assets/gfx/logo_hd.png", 200, 40);
  // Of the two ratio rules the 1.777 one is taken, so scale 2 gives 200x40. A height of 60 means
  // scale 3, and a rule whose ratio does not match leaves the image at 100x20.
  const struct {
    const char* rules;
    const char* size;
  } cases[] = {
      {R"(<scale screen_ratio="1.333" scale="3"/><scale screen_ratio="1.777" scale="2"/>)", "200x40"},
      {R"(<scale to_height="60"/>)", "300x60"},
      {R"(<scale scale_x="0.5" scale_y="2"/>)", "50x40"},
      {R"(<scale width="30" height="10"/>)", "30x10"},
      {R"(<scale screen_ratio="0" scale="2"/>)", "100x20"},
      {R"(<scale suffix="_hd" scale="1.5"/>)", "150x30"},
  };
  for (const auto& c : cases) {
    auto ui = layout(std::string(R"(<data><sprite id="logo" src="logo">)") + c.rules + "</sprite></data>");
    EXPECT_EQ(size(U::getBmp(rt::Dynamic(rt::Ref<BkGraphic>(ui->getAsset("logo")->graphic)))), c.size) << c.rules;
    // std::stod stops at the "x", so "200x40" reads as the width, 200.
    EXPECT_EQ(ui->getAsset("logo")->get_width(), std::stod(c.size)) << c.rules;
  }
  // The suffix names the variant image, the size is measured on the plain one.
  auto ui = layout(R"(<data><sprite id="logo" src="logo"><scale suffix="_hd" scale="1.5"/></sprite></data>)");
  // Measured on the 200x40 variant, the same rule would have given 300x60.
  EXPECT_EQ(ui->getAsset("logo")->graphic->key.value_or(""), "assets/gfx/logo_hd.png_150x30");
  // A sprite with its own size shows its own image at that size; the rule's copy is still made.
  ui = layout(R"(<data><sprite id="logo" src="logo" width="64" height="64"><scale scale="2"/></sprite></data>)");
  EXPECT_EQ(ui->getAsset("logo")->graphic->key.value_or(""), "assets/gfx/logo.png_64x64");
  EXPECT_TRUE(BkG::bitmap->checkCache("assets/gfx/logo.png_200x40"));
  // Resized later, it is scaled from its own image again.
  auto* sprite = dynamic_cast<BkUISprite*>(ui->getAsset("logo").get());
  ASSERT_TRUE(sprite);
  sprite->resize(50, 10);
  // The key is built on the plain image's name, not on that of the 64x64 copy shown before.
  EXPECT_EQ(sprite->graphic->key.value_or(""), "assets/gfx/logo.png_50x10");
}

TEST_F(ScaledImages, AScaleRuleAskingForAHugeImageEndsTheLoadNamingTheElement) {
  // At scale 1000 this image would be 100000x20000; the other two rules reach a huge size through
  // a target height and a plain width.
  image("assets/gfx/logo.png", 100, 20);
  for (const char* rule : {R"(<scale scale="1000"/>)", R"(<scale to_height="100000"/>)",
                           R"(<scale width="20000" height="10"/>)"}) {
    const std::string error = loadError(std::string(R"(<data><sprite id="logo" src="logo">)") + rule + "</sprite></data>");
    EXPECT_NE(error.find("bad.xml"), std::string::npos) << error;
    EXPECT_NE(error.find(R"(<sprite id="logo">)"), std::string::npos) << error;
    EXPECT_NE(error.find("out of range"), std::string::npos) << error;
  }
}

TEST_F(ScaledImages, NineSliceMarginsFollowTheScaledCopy) {
  image("assets/gfx/panel.png", 16, 16);
  auto ui = layout(R"(<data>
      <chrome id="panel" src="panel" width="100" height="60" slice9="6,6,11,11"><scale_src scale="2"/></chrome>
      <chrome id="plain" src="panel" width="100" height="60" slice9="6,6,11,11"/>
    </data>)");
  // Both elements use the same source image, so the unscaled one shows that doubling the margins,
  // 6 to 12 and 11 to 22, stays with the element that has the rule. The rule changes the source
  // only: the widget is still 100 wide.
  auto* scaled = dynamic_cast<BkUI9SliceSprite*>(ui->getAsset("panel").get());
  auto* plain = dynamic_cast<BkUI9SliceSprite*>(ui->getAsset("plain").get());
  ASSERT_TRUE(scaled && plain);
  EXPECT_EQ(scaled->_slice9, (std::vector<int32_t>{12, 12, 22, 22}));
  EXPECT_EQ(plain->_slice9, (std::vector<int32_t>{6, 6, 11, 11}));
  EXPECT_EQ(scaled->get_width(), 100);
  EXPECT_TRUE(BkG::bitmap->checkCache("assets/gfx/panel.png_32x32"));
}

TEST_F(ScaledImages, SmoothAndAntialiasReading) {
  // The order is smooth, then antialias, then the fallback. An empty smooth counts as absent, but
  // a word such as "yes" counts as present and reads as false, even with a true fallback.
  const struct {
    const char* element;
    bool fallback;
    bool expected;
  } cases[] = {{"<e/>", true, true},
               {"<e/>", false, false},
               {R"(<e smooth="" antialias="false"/>)", true, false},
               {R"(<e smooth="1" antialias="false"/>)", false, true},
               {R"(<e smooth="yes"/>)", true, false}};
  for (const auto& c : cases) {
    auto document = rt::Xml::parse(c.element, "smooth.xml");
    EXPECT_EQ(BkUI::loadSmooth(document->document_element(), c.fallback), c.expected) << c.element;
  }
}

TEST_F(ScaledImages, BarImagesComeThroughScaleRules) {
  image("assets/gfx/fill.png", 50, 10);
  auto ui = layout(R"(<data><bar id="hp" src="fill" width="100" height="20"><scale scale="2"/></bar></data>)");
  auto* bar = dynamic_cast<BkUIBar*>(ui->getAsset("hp").get());
  ASSERT_TRUE(bar && bar->style);
  // The style holds the key of the doubled 50x10 image, not the name written in the layout.
  EXPECT_EQ(bar->style->filledImgSrc.value_or(""), "assets/gfx/fill.png_100x20");
}

}  // namespace
}  // namespace brindlekit::test
