// The engine's built-in resources as the game's executable carries them:
// each is in the platform's resource table under its name, decodes to the
// size and pixel rules the engine's classes promise, and the classes hand
// out exactly those bytes, with no asset library registered at all.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "brindlekit/addons/text/TypeSound.h"
#include "brindlekit/addons/transition/TransitionGraphics.h"
#include "brindlekit/graphics/frames/BkFramesCollection.h"
#include "brindlekit/input/mouse/GraphicCursor.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/PreloaderGraphics.h"
#include "display/BitmapData.h"
#include "host/AudioBuffer.h"
#include "host/EmbeddedResources.h"
#include "host/Image.h"
#include "tests/source/SourceTestSupport.h"

namespace beatwick::test {
namespace {

using brindlekit::BkAssets;
using brindlekit::BkBitmapClassRef;

// Gives null only when the name is not in the table; bytes that are there go to the decoder, so
// callers can tell a missing picture from one that is stored but wrong. The table's bytes are
// copied into a vector because the decoder takes one.
rt::Ref<host::Image> storedPicture(const std::string& name) {
  auto bytes = host::EmbeddedResources::find(name);
  if (!bytes) return nullptr;
  return host::Image::decodePng(std::vector<uint8_t>(bytes->begin(), bytes->end()), name);
}

struct Picture {
  std::string name;
  // A function pointer, not a class reference, so building the table calls none of these
  // functions. The class is looked up when the test body runs.
  const BkBitmapClassRef& (*imageClass)();
  int width, height;
  bool opaque;  // stored without transparency
};

// One row per built-in picture, built on the first call and shared afterwards. The tile strips are
// 544 wide because they hold 17 frames of 32 pixels side by side.
const std::vector<Picture>& pictures() {
  namespace tg = brindlekit::TransitionGraphics;
  namespace pg = brindlekit::PreloaderGraphics;
  static const std::vector<Picture> all = {
      {"__ASSET__:bitmap_brindlekit_system_GraphicLogo", &BkAssets::GraphicLogo, 100, 100, false},
      {"__ASSET__:bitmap_brindlekit_system_GraphicVirtualInput", &BkAssets::GraphicVirtualInput, 399, 183, false},
      {"__ASSET__:bitmap_brindlekit_system__BkPreloader_GraphicLogoLight", &pg::GraphicLogoLight, 64, 64, false},
      {"__ASSET__:bitmap_brindlekit_system__BkPreloader_GraphicLogoCorners", &pg::GraphicLogoCorners, 64, 64, false},
      {"__ASSET__:bitmap_brindlekit_input_mouse__BkMouse_GraphicCursor", &brindlekit::GraphicCursor::imageClass, 24, 32,
       false},
      {"__ASSET__:bitmap_brindlekit_addons_transition_GraphicDiagonalGradient", &tg::GraphicDiagonalGradient, 128, 128,
       true},
      {"__ASSET__:bitmap_brindlekit_addons_transition_GraphicTransTileSquare", &tg::GraphicTransTileSquare, 544, 32,
       false},
      {"__ASSET__:bitmap_brindlekit_addons_transition_GraphicTransTileDiamond", &tg::GraphicTransTileDiamond, 544, 32,
       false},
      {"__ASSET__:bitmap_brindlekit_addons_transition_GraphicTransTileCircle", &tg::GraphicTransTileCircle, 544, 32,
       false},
  };
  return all;
}

using BuiltInResourcesTest = GameTest;

TEST_F(BuiltInResourcesTest, EveryPictureIsStoredAndIsWhatItsClassGives) {
  // With zero libraries registered, a picture that turns up below can only have come from the
  // executable or been made by the class itself; the pixel comparison then ties it to the stored
  // bytes.
  ASSERT_EQ(host::Assets::libraries().size(), 0u) << "nothing may come from an asset library";
  for (const Picture& p : pictures()) {
    SCOPED_TRACE(p.name);
    rt::Ref<host::Image> stored;
    // A decoding error is caught here and reported under the picture's name.
    ASSERT_NO_THROW(stored = storedPicture(p.name));
    ASSERT_NE(stored, nullptr) << "not in the executable";
    EXPECT_EQ(stored->width(), p.width);
    EXPECT_EQ(stored->height(), p.height);
    // 7 by 3 matches no row of the table, so a class that obeyed the request would fail the size
    // checks below.
    rt::Ref<display::BitmapData> made = p.imageClass()->create(7, 3);  // the size asked for is ignored
    ASSERT_NE(made, nullptr);
    // The sizes are asserted, not just expected, because the pixel loop uses the table's width and
    // height as its bounds for reading this bitmap.
    ASSERT_EQ(made->width(), p.width);
    ASSERT_EQ(made->height(), p.height);
    EXPECT_EQ(made->transparent(), !p.opaque);
    // Differences are counted and checked once. The largest picture has 399 x 183 = 73017 pixels,
    // and one failure for each would bury the report.
    int differing = 0;
    for (int y = 0; y < p.height; ++y) {
      for (int x = 0; x < p.width; ++x) differing += made->getPixel32(x, y) != stored->argbAt(x, y);
    }
    EXPECT_EQ(differing, 0);
  }
}

TEST_F(BuiltInResourcesTest, ClassesReadTheTableNotTheirPainters) {
  // Storing another picture under the logo's name changes what the class gives.
  const std::string name = "__ASSET__:bitmap_brindlekit_system_GraphicLogo";
  // The original entry is kept because the table is shared by the whole process: each replacement
  // below is undone with it before the results are checked.
  auto original = host::EmbeddedResources::find(name);
  ASSERT_TRUE(original);
  // The cursor serves as the other picture because its size, 24 x 32, cannot be confused with the
  // logo's 100 x 100.
  auto cursor = host::EmbeddedResources::find("__ASSET__:bitmap_brindlekit_input_mouse__BkMouse_GraphicCursor");
  ASSERT_TRUE(cursor);
  host::EmbeddedResources::add(name, cursor->data(), cursor->size());
  // The bitmap must be created between the two add calls, while the cursor's bytes sit under the
  // logo's name.
  rt::Ref<display::BitmapData> swapped = BkAssets::GraphicLogo()->create(0, 0);
  host::EmbeddedResources::add(name, original->data(), original->size());
  EXPECT_EQ(swapped->width(), 24);
  EXPECT_EQ(swapped->height(), 32);
  // Damaged bytes are reported once and the painted logo is used instead.
  const uint8_t junk[] = {0x89, 'P', 'N', 'G', 0, 1, 2};
  // The seven bytes start like a PNG but are shorter than the format's eight-byte signature, so
  // they cannot decode.
  host::EmbeddedResources::add(name, junk, sizeof junk);
  rt::Ref<display::BitmapData> fallback = BkAssets::GraphicLogo()->create(0, 0);
  // This has to follow the create call above. A false result means the name had already been
  // reported, which shows that create did it; asked first, the probe would itself be the first
  // report.
  const bool reportedAgain = BkAssets::reportProblem(name, "probe");
  host::EmbeddedResources::add(name, original->data(), original->size());
  EXPECT_EQ(fallback->width(), 100);
  // At (5,5) x + y is 10, below the first cut at 40, so the pixel belongs to the darkest stripe,
  // with full alpha.
  EXPECT_EQ(fallback->getPixel32(5, 5), 0xFF3B2417u);
  EXPECT_FALSE(reportedAgain) << "the damaged picture was reported";
}

TEST_F(BuiltInResourcesTest, PicturesFollowTheirPixelRules) {
  // Logo: five stripes cut by x + y = 40, 80, 120, 160, umber to cream.
  auto logo = storedPicture("__ASSET__:bitmap_brindlekit_system_GraphicLogo");
  ASSERT_NE(logo, nullptr);
  const uint32_t stripes[5] = {0x3B2417, 0x7A4A2A, 0xB8733D, 0xE0A95F, 0xF4DDA8};
  for (int i = 0; i < 5; ++i) {
    // Gives s = 20, 60, 100, 140 and 180, sampled at (10,10) up to (90,90), each well away from a
    // cut.
    const int s = 20 + 40 * i;  // the middle of stripe i, on the diagonal
    EXPECT_EQ(logo->argbAt(s / 2, s - s / 2), 0xFF000000u | stripes[i]) << "stripe " << i;
  }

  // Gradient: grey, 255 up to s = x + y = 84, 0 from 170, the listed levels
  // and within four levels of the smooth fall in between.
  auto gradient = storedPicture("__ASSET__:bitmap_brindlekit_addons_transition_GraphicDiagonalGradient");
  ASSERT_NE(gradient, nullptr);
  // Pairs of diagonal sum and expected level. Each pair is checked on the whole diagonal: s = 127
  // covers 128 pixels.
  const std::pair<int, int> anchors[] = {{85, 254}, {100, 221}, {127, 128}, {150, 48}, {169, 1}};
  for (int y = 0; y < 128; ++y) {
    for (int x = 0; x < 128; ++x) {
      const uint32_t p = gradient->argbAt(x, y);
      // Reading the lowest channel is enough, since the next checks require the other two to equal
      // it.
      const int level = static_cast<int>(p & 0xFF);
      ASSERT_EQ(p >> 24, 0xFFu);
      ASSERT_EQ((p >> 16) & 0xFF, p & 0xFF);
      ASSERT_EQ((p >> 8) & 0xFF, p & 0xFF);
      const int s = x + y;
      // The curve runs from s = 78 to 176, a little wider than the 84 to 170 of the stored levels.
      // At s = 127, t is 0.5 and the smooth value 127.5, next to the anchor 128. At s = 84 it is
      // about 252.2 while the stored level is still 255, which is why the tolerance is four
      // levels.
      const double t = std::clamp((s - 78) / 98.0, 0.0, 1.0);
      const double smooth = 255 * (1 - t * t * (3 - 2 * t));
      if (s <= 84) { ASSERT_EQ(level, 255) << x << "," << y; }
      if (s >= 170) { ASSERT_EQ(level, 0) << x << "," << y; }
      ASSERT_LE(std::abs(level - smooth), 4.0) << x << "," << y;
      for (const auto& [as, al] : anchors) {
        if (s == as) { ASSERT_LE(std::abs(level - al), 1) << "s " << s; }
      }
    }
  }

  // Tile strips: 17 frames of 32 x 32, white opaque or clear; frame 0 empty,
  // 16 full; square and diamond by their distance rules, circle by counts.
  const int circleCounts[15] = {4, 24, 68, 148, 256, 376, 534, 724, 812, 880, 932, 964, 1000, 1012, 1020};
  // The first letter of the shape picks the rule further down, so a new shape needs its own
  // initial.
  for (const char* shape : {"Square", "Diamond", "Circle"}) {
    SCOPED_TRACE(shape);
    auto strip = storedPicture(std::string("__ASSET__:bitmap_brindlekit_addons_transition_GraphicTransTile") + shape);
    ASSERT_NE(strip, nullptr);
    for (int frame = 0; frame < 17; ++frame) {
      int count = 0;
      for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
          // Frames lie side by side: frame 16 with x = 31 reads column 543, the last of the strip.
          const uint32_t p = strip->argbAt(frame * 32 + x, y);
          // A clear pixel may have whatever colour its hidden channels hold; only its alpha is
          // checked.
          ASSERT_TRUE(p == 0xFFFFFFFFu || (p >> 24) == 0) << frame << ":" << x << "," << y;
          const bool on = p == 0xFFFFFFFFu;
          count += on;
          // The centre of a frame falls between pixels 15 and 16, so distances run from 0.5 to
          // 15.5 and are the same on both sides.
          const double dx = std::abs(x - 15.5), dy = std::abs(y - 15.5);
          // The skip comes after the count, so empty, full and circle frames are still judged by
          // their totals below.
          if (frame == 0 || frame == 16 || shape[0] == 'C') continue;
          // In frame 1 both rules light the four centre pixels: the square allows max(dx, dy) up
          // to 0.5 and the diamond dx + dy up to 1. The square then grows to 2 x frame pixels a
          // side, 30 in frame 15.
          const bool rule = shape[0] == 'S' ? std::max(dx, dy) <= frame - 0.5 : dx + dy <= 2 * frame - 1;
          ASSERT_EQ(on, rule) << frame << ":" << x << "," << y;
        }
      }
      if (frame == 0) { EXPECT_EQ(count, 0); }
      if (frame == 16) { EXPECT_EQ(count, 1024); }
      // The circle list starts at frame 1, hence the index shifted by one.
      if (shape[0] == 'C' && frame > 0 && frame < 16) { EXPECT_EQ(count, circleCounts[frame - 1]) << frame; }
    }
  }

  // Preloader: the light is white and opaque in the middle, clear in the
  // corners; the corner overlay the other way round, in black.
  auto light = storedPicture("__ASSET__:bitmap_brindlekit_system__BkPreloader_GraphicLogoLight");
  auto corners = storedPicture("__ASSET__:bitmap_brindlekit_system__BkPreloader_GraphicLogoCorners");
  ASSERT_TRUE(light && corners);
  // The alpha limits leave room for soft shading; the colour is held to exact white.
  EXPECT_GT(light->argbAt(32, 32) >> 24, 200u);
  EXPECT_EQ(light->argbAt(32, 32) & 0xFFFFFFu, 0xFFFFFFu);
  EXPECT_EQ(light->argbAt(0, 0) >> 24, 0u);
  EXPECT_EQ(corners->argbAt(32, 32) >> 24, 0u);
  EXPECT_GT(corners->argbAt(0, 0) >> 24, 200u);
  EXPECT_EQ(corners->argbAt(0, 0) & 0xFFFFFFu, 0u);

  // Cursor: the tip is the top-left pixel; the far corner is clear.
  auto cursor = storedPicture("__ASSET__:bitmap_brindlekit_input_mouse__BkMouse_GraphicCursor");
  ASSERT_NE(cursor, nullptr);
  EXPECT_GT(cursor->argbAt(0, 0) >> 24, 0u);
  EXPECT_EQ(cursor->argbAt(23, 0) >> 24, 0u);
}

TEST_F(BuiltInResourcesTest, PadAtlasTextAndTypingSound) {
  auto text = host::EmbeddedResources::find("__ASSET__:file_brindlekit_system_VirtualInputData");
  ASSERT_TRUE(text);
  const std::string stored(text->begin(), text->end());
  // The length catches changed line endings at once: a carriage return on each of the 11 lines
  // would make it 217.
  EXPECT_EQ(stored.size(), 206u);
  EXPECT_EQ(stored,
            "base = 266 46 84 84\nthumb = 266 131 52 52\na = 0 0 132 45\nb = 0 46 132 45\nc = 0 92 132 45\n"
            "down = 0 138 132 45\nleft = 133 0 132 45\nright = 133 46 132 45\nup = 133 92 132 45\n"
            "x = 266 0 132 45\ny = 133 138 132 45\n");
  EXPECT_EQ(BkAssets::VirtualInputData(), stored);

  auto sound = host::EmbeddedResources::find(brindlekit::TypeSound::resourceName());
  ASSERT_TRUE(sound);
  // Guards the four-byte read on the next line.
  ASSERT_GT(sound->size(), 4u);
  // Ogg pages begin with these four letters.
  EXPECT_EQ(std::string(sound->begin(), sound->begin() + 4), "OggS");
  auto clip = host::AudioBuffer::fromOgg(std::vector<uint8_t>(sound->begin(), sound->end()), "typing", false);
  ASSERT_NE(clip, nullptr);
  EXPECT_EQ(clip->channels(), 1);
  EXPECT_EQ(clip->sampleRate(), 44100);
  // Accepts 46 to 56 milliseconds.
  EXPECT_NEAR(clip->lengthMs(), 51, 5);
  EXPECT_NE(brindlekit::TypeSound::create(), nullptr);
}

}  // namespace
}  // namespace beatwick::test
