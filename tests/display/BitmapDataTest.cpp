#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numbers>
#include <string>
#include <vector>

#include "display/BitmapData.h"
#include "display/PixelOps.h"
#include "runtime/Error.h"

using display::BitmapData;
using display::BlendMode;
using display::ColorTransform;
using display::Matrix;
using display::Point;
using display::Rectangle;

namespace {

constexpr uint32_t kBlue = 0xFF0000FF;
constexpr uint32_t kRed = 0xFFFF0000;
constexpr uint32_t kHalfRed = 0x80FF0000;

// Rows of expected pixels, compared exactly.
void expectPixels(const BitmapData& bmp, const std::vector<std::vector<uint32_t>>& rows) {
  ASSERT_EQ(bmp.height(), static_cast<int>(rows.size()));
  for (int y = 0; y < bmp.height(); ++y) {
    ASSERT_EQ(bmp.width(), static_cast<int>(rows[y].size()));
    for (int x = 0; x < bmp.width(); ++x) {
      EXPECT_EQ(bmp.getPixel32(x, y), rows[y][x]) << "at (" << x << ", " << y << ")" << std::hex
                                                  << " got 0x" << bmp.getPixel32(x, y) << " want 0x" << rows[y][x];
    }
  }
}

rt::Ref<BitmapData> fixture2x2() {
  auto src = rt::make<BitmapData>(2, 2);
  src->setPixel32(0, 0, kHalfRed);
  src->setPixel32(1, 0, 0x00000000);
  src->setPixel32(0, 1, 0xFF00FF00);
  src->setPixel32(1, 1, 0xFFFFFFFF);
  return src;
}

TEST(BitmapDataTest, CopyPixelsWithoutMergeReplacesEvenWithTransparentTexels) {
  auto dst = rt::make<BitmapData>(3, 3, true, kBlue);
  dst->copyPixels(*fixture2x2(), Rectangle(0, 0, 2, 2), Point(1, 1));
  expectPixels(*dst, {{kBlue, kBlue, kBlue}, {kBlue, kHalfRed, 0x00000000}, {kBlue, 0xFF00FF00, 0xFFFFFFFF}});
}

TEST(BitmapDataTest, CopyPixelsWithMergeCompositesByAlpha) {
  auto dst = rt::make<BitmapData>(3, 3, true, kBlue);
  dst->copyPixels(*fixture2x2(), Rectangle(0, 0, 2, 2), Point(1, 1), nullptr, std::nullopt, true);
  // Half red over opaque blue: 128/255 red, 127/255 blue; the transparent texel leaves blue.
  expectPixels(*dst, {{kBlue, kBlue, kBlue}, {kBlue, 0xFF80007F, kBlue}, {kBlue, 0xFF00FF00, 0xFFFFFFFF}});
}

TEST(BitmapDataTest, CopyPixelsIntoOpaqueBitmapKeepsItOpaque) {
  auto dst = rt::make<BitmapData>(2, 1, false, 0xFF000000);
  auto src = rt::make<BitmapData>(2, 1, true, 0x40123456);
  dst->copyPixels(*src, src->rect(), Point(0, 0));
  expectPixels(*dst, {{0xFF123456, 0xFF123456}});
}

TEST(BitmapDataTest, CopyPixelsClipsAtEveryEdge) {
  auto src = rt::make<BitmapData>(3, 3);
  for (int y = 0; y < 3; ++y)
    for (int x = 0; x < 3; ++x) src->setPixel32(x, y, 0xFF000000 | (y * 3 + x + 1));
  struct Case {
    Rectangle sourceRect;
    Point dest;
    std::vector<std::vector<uint32_t>> expected;
  };
  const Case cases[] = {
      // destination partly left of and above the bitmap
      {Rectangle(0, 0, 3, 3), Point(-1, -2), {{0xFF000008, 0xFF000009}, {0, 0}}},
      // source rectangle partly outside the source: only the inside part is copied, in place
      {Rectangle(-1, 1, 3, 5), Point(0, 0), {{0, 0xFF000004}, {0, 0xFF000007}}},
      // entirely outside
      {Rectangle(0, 0, 3, 3), Point(5, 5), {{0, 0}, {0, 0}}},
  };
  for (const Case& c : cases) {
    auto dst = rt::make<BitmapData>(2, 2);
    dst->copyPixels(*src, c.sourceRect, c.dest);
    expectPixels(*dst, c.expected);
  }
}

TEST(BitmapDataTest, CopyPixelsOntoItselfWithOverlapUsesOriginalPixels) {
  auto bmp = rt::make<BitmapData>(4, 1);
  for (int x = 0; x < 4; ++x) bmp->setPixel32(x, 0, 0xFF000000 | x);
  bmp->copyPixels(*bmp, Rectangle(0, 0, 3, 1), Point(1, 0));
  expectPixels(*bmp, {{0xFF000000, 0xFF000000, 0xFF000001, 0xFF000002}});
}

TEST(BitmapDataTest, CopyPixelsWithAlphaBitmapMultipliesAlpha) {
  auto dst = rt::make<BitmapData>(2, 1);
  auto src = rt::make<BitmapData>(2, 1, true, kRed);
  auto mask = rt::make<BitmapData>(3, 1);
  mask->setPixel32(1, 0, 0x80000000);
  mask->setPixel32(2, 0, 0xFF000000);
  dst->copyPixels(*src, src->rect(), Point(0, 0), mask.get(), Point(1, 0));
  expectPixels(*dst, {{kHalfRed, kRed}});
}

TEST(BitmapDataTest, DrawWithQuarterTurnPlacesPixelsExactly) {
  auto src = rt::make<BitmapData>(2, 1);
  src->setPixel32(0, 0, kRed);
  src->setPixel32(1, 0, kBlue);
  Matrix m;
  m.rotate(std::numbers::pi / 2);  // (x, y) -> (-y, x)
  m.translate(1, 0);
  auto dst = rt::make<BitmapData>(2, 2);
  dst->draw(*src, m);
  expectPixels(*dst, {{kRed, 0}, {kBlue, 0}});
}

TEST(BitmapDataTest, DrawColourOffsetLeavesTransparentTexelInvisible) {
  auto src = rt::make<BitmapData>(2, 1);
  src->setPixel32(0, 0, 0x00000000);
  src->setPixel32(1, 0, 0xFF000000);
  auto dst = rt::make<BitmapData>(2, 1, true, 0x00000000);
  dst->draw(*src, std::nullopt, ColorTransform(1, 1, 1, 1, 255, 0, 0, 255));
  expectPixels(*dst, {{0x00000000, kRed}});
}

TEST(BitmapDataTest, DrawRespectsClipRectangleAndBitmapEdges) {
  auto src = rt::make<BitmapData>(4, 4, true, kRed);
  auto dst = rt::make<BitmapData>(3, 3);
  Matrix shift;
  shift.translate(-1, 0);  // part of the source falls off the left edge
  dst->draw(*src, shift, std::nullopt, std::nullopt, Rectangle(1, 1, 5, 1));
  expectPixels(*dst, {{0, 0, 0}, {0, kRed, kRed}, {0, 0, 0}});
}

TEST(BitmapDataTest, DrawSmoothingInterpolatesBetweenTexelCentres) {
  auto src = rt::make<BitmapData>(2, 1);
  src->setPixel32(0, 0, 0xFF000000);
  src->setPixel32(1, 0, 0xFFFFFFFF);
  Matrix twice(2, 0, 0, 1, 0, 0);
  auto nearest = rt::make<BitmapData>(4, 1);
  nearest->draw(*src, twice);
  expectPixels(*nearest, {{0xFF000000, 0xFF000000, 0xFFFFFFFF, 0xFFFFFFFF}});
  auto smooth = rt::make<BitmapData>(4, 1);
  smooth->draw(*src, twice, std::nullopt, std::nullopt, std::nullopt, true);
  expectPixels(*smooth, {{0xFF000000, 0xFF404040, 0xFFBFBFBF, 0xFFFFFFFF}});
}

TEST(BitmapDataTest, DrawBlendModesOnOneOpaquePixel) {
  struct Case {
    BlendMode mode;
    uint32_t src, dst, expected;
  };
  const Case cases[] = {
      {BlendMode::Normal, 0xFF102030, 0xFF808080, 0xFF102030},
      {BlendMode::Add, 0xFF80C0FF, 0xFF808080, 0xFFFFFFFF},
      {BlendMode::Add, 0xFF102030, 0xFF010203, 0xFF112233},
      {BlendMode::Multiply, 0xFFFF8000, 0xFF80FF80, 0xFF808000},
      {BlendMode::Screen, 0xFF000000, 0xFF406080, 0xFF406080},
      {BlendMode::Screen, 0xFFFFFFFF, 0xFF406080, 0xFFFFFFFF},
      {BlendMode::Subtract, 0xFF102030, 0xFF808080, 0xFF706050},
  };
  for (const Case& c : cases) {
    auto src = rt::make<BitmapData>(1, 1, true, c.src);
    auto dst = rt::make<BitmapData>(1, 1, true, c.dst);
    dst->draw(*src, std::nullopt, std::nullopt, c.mode);
    EXPECT_EQ(dst->getPixel32(0, 0), c.expected) << "mode " << int(c.mode) << std::hex << " got " << dst->getPixel32(0, 0);
  }
}

TEST(BitmapDataTest, UnsmoothedDrawOfOpaqueAndClearTexelsMatchesCompositing) {
  // Texels of every channel value, opaque, clear and half-transparent, drawn
  // onto a half-transparent background: each pixel must be what compositing
  // the texel over the background gives.
  auto src = rt::make<BitmapData>(256, 3);
  for (uint32_t v = 0; v < 256; ++v) {
    src->setPixel32(static_cast<int>(v), 0, 0xFF000000u | (v << 16) | ((255 - v) << 8) | (v / 2));
    src->setPixel32(static_cast<int>(v), 1, (v << 16) | v);
    src->setPixel32(static_cast<int>(v), 2, (v << 24) | (v << 8) | 0x40);
  }
  const uint32_t background = 0x80336699u;
  for (BlendMode mode : {BlendMode::Normal, BlendMode::Layer, BlendMode::Add}) {
    auto drawn = rt::make<BitmapData>(256, 3, true, background);
    drawn->draw(*src, Matrix(), std::nullopt, mode);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 256; ++x) {
        const uint32_t expected = display::pixel::blend(background, display::pixel::premultiply(src->getPixel32(x, y)), mode);
        ASSERT_EQ(drawn->getPixel32(x, y), expected) << "mode " << int(mode) << " at " << x << "," << y;
      }
    }
  }
  // Scaled, the same texels land on the covered pixels.
  auto scaled = rt::make<BitmapData>(4, 2, true, background);
  auto two = rt::make<BitmapData>(2, 1);
  two->setPixel32(0, 0, kRed);
  scaled->draw(*two, Matrix(2, 0, 0, 2, 0, 0));
  expectPixels(*scaled, {{kRed, kRed, background, background}, {kRed, kRed, background, background}});
}

TEST(BitmapDataTest, PixelAccessOutsideIsZeroAndWritesAreIgnored) {
  auto bmp = rt::make<BitmapData>(2, 2, true, 0x11223344);
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {2, 0}, {0, 2}, {1 << 30, 1 << 30}}) {
    EXPECT_EQ(bmp->getPixel32(x, y), 0u);
    bmp->setPixel32(x, y, 0xFFFFFFFF);
  }
  expectPixels(*bmp, {{0x11223344, 0x11223344}, {0x11223344, 0x11223344}});
  EXPECT_EQ(bmp->getPixel(0, 0), 0x223344u);
}

TEST(BitmapDataTest, FillRectClipsAndOpaqueBitmapsIgnoreAlpha) {
  auto bmp = rt::make<BitmapData>(3, 2, false, 0);
  EXPECT_EQ(bmp->getPixel32(0, 0), 0xFF000000u);
  bmp->fillRect(Rectangle(2, -5, 10, 6), 0x00ABCDEF);
  expectPixels(*bmp, {{0xFF000000, 0xFF000000, 0xFFABCDEF}, {0xFF000000, 0xFF000000, 0xFF000000}});
}

TEST(BitmapDataTest, ColorTransformChangesOnlyTheRectangle) {
  auto bmp = rt::make<BitmapData>(2, 1, true, 0xFF804020);
  bmp->colorTransform(Rectangle(1, 0, 1, 1), ColorTransform(2, 0.5, 1, 0.5, 0, 0, 16, 0));
  expectPixels(*bmp, {{0xFF804020, 0x7FFF2030}});
}

TEST(BitmapDataTest, CloneIsIndependentAndDisposeEmpties) {
  auto bmp = rt::make<BitmapData>(2, 2, true, kRed);
  const uint64_t before = bmp->version();
  auto copy = bmp->clone();
  copy->setPixel32(0, 0, kBlue);
  EXPECT_EQ(bmp->getPixel32(0, 0), kRed);
  EXPECT_EQ(bmp->version(), before);
  bmp->dispose();
  EXPECT_TRUE(bmp->disposed());
  EXPECT_EQ(bmp->width(), 0);
  EXPECT_EQ(bmp->getPixel32(0, 0), 0u);
  bmp->fillRect(Rectangle(0, 0, 2, 2), kBlue);  // harmless after dispose
  bmp->draw(*copy);
  copy->draw(*bmp);
  EXPECT_EQ(copy->getPixel32(0, 0), kBlue);
}

TEST(BitmapDataTest, ChangesBumpTheVersionTheRendererUploadsBy) {
  auto bmp = rt::make<BitmapData>(1, 1);
  uint64_t v = bmp->version();
  auto bumped = [&] { const bool changed = bmp->version() != v; v = bmp->version(); return changed; };
  bmp->setPixel32(0, 0, kRed);
  EXPECT_TRUE(bumped());
  bmp->fillRect(bmp->rect(), kBlue);
  EXPECT_TRUE(bumped());
  bmp->getPixel32(0, 0);
  EXPECT_FALSE(bumped());
  bmp->colorTransform(bmp->rect(), ColorTransform());
  EXPECT_TRUE(bumped());
}

TEST(BitmapDataTest, CopyChannelMovesOneChannelAndKeepsTheOthers) {
  auto src = rt::make<BitmapData>(2, 1);
  src->setPixel32(0, 0, 0x11223344);
  src->setPixel32(1, 0, 0x55667788);
  auto dst = rt::make<BitmapData>(3, 1, true, 0xFFABCDEF);
  // The source's red into the destination's alpha (as masks are made), shifted right by one.
  dst->copyChannel(*src, src->rect(), Point(1, 0), display::BitmapDataChannel::Red, display::BitmapDataChannel::Alpha);
  expectPixels(*dst, {{0xFFABCDEF, 0x22ABCDEF, 0x66ABCDEF}});
  dst->copyChannel(*src, Rectangle(1, 0, 5, 5), Point(-1, 0), display::BitmapDataChannel::Blue,
                   display::BitmapDataChannel::Green);  // clipped: nothing lands at x = -1
  expectPixels(*dst, {{0xFFABCDEF, 0x22ABCDEF, 0x66ABCDEF}});
  auto opaque = rt::make<BitmapData>(1, 1, false, 0xFF000000);
  opaque->copyChannel(*src, src->rect(), Point(0, 0), display::BitmapDataChannel::Red, display::BitmapDataChannel::Alpha);
  EXPECT_EQ(opaque->getPixel32(0, 0), 0xFF000000u);  // an opaque bitmap keeps its alpha
}

TEST(BitmapDataTest, GetPixelsGivesAlphaFirstBytesOfTheClippedRectangle) {
  auto bmp = rt::make<BitmapData>(2, 2);
  bmp->setPixel32(1, 0, 0x01020304);
  bmp->setPixel32(1, 1, 0xA0B0C0D0);
  EXPECT_EQ(bmp->getPixels(Rectangle(1, -1, 5, 5)), (std::vector<uint8_t>{1, 2, 3, 4, 0xA0, 0xB0, 0xC0, 0xD0}));
  EXPECT_TRUE(bmp->getPixels(Rectangle(2, 0, 1, 1)).empty());
}

TEST(BitmapDataTest, ResizeFillsTheNewSizeWithinTheStorageItHas) {
  auto bmp = rt::make<BitmapData>(4, 3, true, kRed);
  const uint32_t* storage = bmp->pixels();
  uint64_t v = bmp->version();
  struct Case {
    int width, height;
    uint32_t fill;
  };
  // Smaller, other shape of the same area, back to the largest: all fit.
  for (Case c : {Case{2, 2, kBlue}, Case{6, 2, kHalfRed}, Case{4, 3, 0}}) {
    bmp->resize(c.width, c.height, c.fill);
    EXPECT_EQ(bmp->pixels(), storage) << c.width << "x" << c.height;
    EXPECT_NE(bmp->version(), v);
    v = bmp->version();
    std::vector<std::vector<uint32_t>> rows(c.height, std::vector<uint32_t>(c.width, c.fill));
    expectPixels(*bmp, rows);
    EXPECT_EQ(bmp->getPixel32(c.width, 0), 0u);  // outside the new size
  }
  bmp->resize(5, 5, kBlue);  // larger than it ever was
  expectPixels(*bmp, std::vector<std::vector<uint32_t>>(5, std::vector<uint32_t>(5, kBlue)));
  EXPECT_THROW(bmp->resize(-1, 2), rt::Error);
  EXPECT_EQ(bmp->width(), 5);  // a rejected size changes nothing
  auto opaque = rt::make<BitmapData>(1, 1, false);
  opaque->resize(2, 1, kHalfRed);
  EXPECT_EQ(opaque->getPixel32(1, 0), 0xFFFF0000u);  // an opaque bitmap stays opaque
  opaque->dispose();
  opaque->resize(2, 2);
  EXPECT_EQ(opaque->width(), 0);
  EXPECT_EQ(opaque->pixels(), nullptr);
}

TEST(BitmapDataTest, RejectsNegativeAndHugeSizes) {
  EXPECT_THROW(BitmapData(-1, 4), rt::Error);
  EXPECT_THROW(BitmapData(1 << 20, 1 << 20), rt::Error);
  EXPECT_NO_THROW(BitmapData(0, 0));
}

// Normal drawing takes shortcuts (only the rows' covered spans, clear and
// opaque texels without the blend, four equal texels under smoothing as one,
// whole-pixel moves copied by rows); Darken, a mode without a rule of its
// own, composites as normal without them. Both must give the same
// picture for turned, scaled, moved and smoothed draws of a bitmap with
// clear, opaque and translucent areas over a translucent one.
TEST(BitmapDataTest, NormalDrawingsShortcutsGiveWhatTheFullCompositeGives) {
  auto source = rt::make<BitmapData>(12, 9, true, 0u);
  source->fillRect(Rectangle(0, 0, 6, 9), kRed);
  source->fillRect(Rectangle(6, 0, 6, 4), 0x80336699u);
  source->fillRect(Rectangle(8, 5, 3, 3), kBlue);
  struct Row {
    const char* what;
    Matrix matrix;
    bool smoothing;
  };
  Matrix turned;
  turned.translate(-6, -4.5);
  turned.rotate(0.6);
  turned.scale(1.7, 1.3);
  turned.translate(15.3, 11.8);
  Matrix mirrored(-2, 0, 0, 1.5, 27, 3);
  const Row rows[] = {
      {"moved by whole pixels", Matrix(1, 0, 0, 1, 4, 6), false},
      {"moved by whole pixels, smoothed", Matrix(1, 0, 0, 1, 4, 6), true},
      {"moved by part of a pixel, smoothed", Matrix(1, 0, 0, 1, 4.4, 6.7), true},
      {"turned and scaled", turned, false},
      {"turned and scaled, smoothed", turned, true},
      {"mirrored and stretched, smoothed", mirrored, true},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    auto normal = rt::make<BitmapData>(32, 24, true, 0x4010C020u);
    auto layer = rt::make<BitmapData>(32, 24, true, 0x4010C020u);
    normal->draw(*source, row.matrix, std::nullopt, BlendMode::Normal, std::nullopt, row.smoothing);
    layer->draw(*source, row.matrix, std::nullopt, BlendMode::Darken, std::nullopt, row.smoothing);
    int covered = 0;
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        const uint32_t a = normal->getPixel32(x, y), b = layer->getPixel32(x, y);
        covered += b != 0x4010C020u;
        for (int shift = 0; shift < 32; shift += 8) {
          ASSERT_LE(std::abs(int((a >> shift) & 0xFF) - int((b >> shift) & 0xFF)), 1)
              << "at (" << x << ", " << y << ") " << std::hex << a << " / " << b;
        }
      }
    }
    EXPECT_GT(covered, 60);
    // Worked out here, pixel by pixel: where a pixel's centre lands on an
    // opaque texel, nearest drawing shows that texel.
    if (row.smoothing) continue;
    Matrix inverse = row.matrix;
    ASSERT_TRUE(inverse.invert());
    for (int y = 0; y < 24; ++y) {
      for (int x = 0; x < 32; ++x) {
        const Point uv = inverse.transformPoint(x + 0.5, y + 0.5);
        if (uv.x < 0 || uv.y < 0 || uv.x >= 12 || uv.y >= 9) continue;
        const uint32_t texel = source->getPixel32(int(std::floor(uv.x)), int(std::floor(uv.y)));
        if ((texel >> 24) == 0xFF) { ASSERT_EQ(normal->getPixel32(x, y), texel) << "at (" << x << ", " << y << ")"; }
      }
    }
  }
  // Moved by whole pixels, smoothing changes nothing: the texels as they are.
  auto smoothed = rt::make<BitmapData>(16, 12, true, 0u);
  smoothed->draw(*source, Matrix(1, 0, 0, 1, 2, 1), std::nullopt, std::nullopt, std::nullopt, true);
  EXPECT_EQ(smoothed->getPixel32(2, 1), kRed);
  EXPECT_EQ(smoothed->getPixel32(7, 1), kRed);
  EXPECT_EQ(smoothed->getPixel32(8, 1), 0x80336699u);
  EXPECT_EQ(smoothed->getPixel32(10, 6), kBlue);
}

// An unsmoothed draw that neither turns nor skews: every pixel whose centre
// lands inside the source shows the texel under it composited over what was
// there, worked out here pixel by pixel. Stretched pictures (a strip of one
// texel across a screen) give long runs over one texel.
TEST(BitmapDataTest, UnturnedNearestDrawsShowTheTexelUnderEachPixelCentre) {
  auto strip = rt::make<BitmapData>(1, 7, true, 0u);
  auto patch = rt::make<BitmapData>(5, 4, true, 0u);
  const uint32_t texels[] = {kRed, 0u, 0x80336699u, kBlue, 0x01FFFFFFu, 0xFF123456u, 0xFE00FF00u};
  for (int y = 0; y < 7; ++y) strip->setPixel32(0, y, texels[y]);
  for (int i = 0; i < 20; ++i) patch->setPixel32(i % 5, i / 5, texels[i % 7]);
  struct Row {
    const char* what;
    const BitmapData* source;
    Matrix matrix;
  };
  const Row rows[] = {
      {"a strip stretched across", strip.get(), Matrix(37.5, 0, 0, 3.2, -4.3, 1.6)},
      {"a strip stretched and mirrored", strip.get(), Matrix(-29, 0, 0, -2.5, 33.7, 20.2)},
      {"scaled up by part of a pixel", patch.get(), Matrix(2.6, 0, 0, 3.4, 1.25, -0.7)},
      {"scaled down", patch.get(), Matrix(0.45, 0, 0, 0.8, 7.5, 3.1)},
      {"mirrored across, partly outside", patch.get(), Matrix(-4.2, 0, 0, 1.7, 14.9, 12.3)},
      {"moved by part of a pixel", patch.get(), Matrix(1, 0, 0, 1, 3.5, 2.25)},
  };
  for (const bool transparent : {true, false}) {
    for (const Row& row : rows) {
      SCOPED_TRACE(std::string(row.what) + (transparent ? ", onto a transparent bitmap" : ", onto an opaque one"));
      auto drawn = rt::make<BitmapData>(32, 24, transparent, 0u);
      for (int i = 0; i < 32 * 24; ++i) drawn->setPixel32(i % 32, i / 32, (i * 2654435761u) | 0x10000000u);
      const rt::Ref<BitmapData> before = drawn->clone();
      drawn->draw(*row.source, row.matrix);
      Matrix inverse = row.matrix;
      ASSERT_TRUE(inverse.invert());
      int wrong = 0, covered = 0;
      for (int y = 0; y < 24; ++y) {
        for (int x = 0; x < 32; ++x) {
          const Point uv = inverse.transformPoint(x + 0.5, y + 0.5);
          uint32_t expected = before->getPixel32(x, y);
          if (uv.x >= 0 && uv.y >= 0 && uv.x < row.source->width() && uv.y < row.source->height()) {
            ++covered;
            const uint32_t texel = row.source->getPixel32(int(std::floor(uv.x)), int(std::floor(uv.y)));
            expected = display::pixel::blend(expected, display::pixel::premultiply(texel), BlendMode::Normal);
            if (!transparent) expected |= 0xFF000000u;
          }
          wrong += drawn->getPixel32(x, y) != expected;
        }
      }
      EXPECT_GT(covered, 4);
      EXPECT_EQ(wrong, 0);
    }
  }
}

}  // namespace

TEST(BitmapDataTest, AdoptedPixelsAreTheBitmapsOwnAtTheirSize) {
  const std::vector<uint32_t> words = {0x00000000u, 0x80FF0000u, 0xFF00FF00u, 0x120000FFu, 0xFFFFFFFFu, 0x7F102030u};
  for (const bool transparent : {true, false}) {
    SCOPED_TRACE(transparent ? "transparent" : "opaque");
    auto bitmap = rt::make<BitmapData>(1, 1, transparent, 0xFF000000u);
    const uint64_t before = bitmap->version();
    bitmap->adoptPixels(3, 2, words);
    EXPECT_EQ(bitmap->width(), 3);
    EXPECT_EQ(bitmap->height(), 2);
    EXPECT_GT(bitmap->version(), before);
    for (int i = 0; i < 6; ++i) {
      // Through the same rule as setPixel32: an opaque bitmap keeps full alpha.
      auto expected = rt::make<BitmapData>(1, 1, transparent, 0u);
      expected->setPixel32(0, 0, words[i]);
      EXPECT_EQ(bitmap->getPixel32(i % 3, i / 3), expected->getPixel32(0, 0)) << i;
    }
  }
  auto bitmap = rt::make<BitmapData>(2, 2);
  EXPECT_THROW(bitmap->adoptPixels(2, 3, std::vector<uint32_t>(4)), rt::Error);
  EXPECT_THROW(bitmap->adoptPixels(-1, -4, std::vector<uint32_t>(4)), rt::Error);
  EXPECT_EQ(bitmap->width(), 2);  // a refused size changes nothing
}

namespace {

// blendOver takes a texel drawn over a clear pixel as it is, without the
// float round trip: that must be exactly what compositing gives, for every
// alpha and every channel value (the channels do not mix, so one texel per
// pair of alpha and value covers them all: red takes v, green 255 - v and
// blue 7v, each running through every value).
TEST(PixelOpsTest, BlendOverGivesWhatCompositingGivesForEveryTexel) {
  const uint32_t destinations[] = {0u, 0x01000000u, 0x80FF0000u, 0xFF102030u, 0x7F7F7F7Fu};
  int differing = 0;
  for (uint32_t dst : destinations) {
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
      for (uint32_t v = 0; v < 256; ++v) {
        const uint32_t texel = alpha << 24 | v << 16 | (255 - v) << 8 | ((v * 7) & 0xFF);
        const uint32_t composited = display::pixel::blend(dst, display::pixel::premultiply(texel), BlendMode::Normal);
        differing += display::pixel::blendOver(dst, texel) != composited;
      }
    }
  }
  EXPECT_EQ(differing, 0);
}

// Over pixels that are not clear: every pair of alphas, with channel values
// that run from dark to light and cross, and a spread of pairs besides.
TEST(PixelOpsTest, BlendOverAPixelAlreadyDrawnGivesWhatCompositingGives) {
  const uint32_t channels[] = {0x000000u, 0xFFFFFFu, 0x20C040u, 0xFF0080u, 0x7F7F7Fu, 0x0102FEu};
  int differing = 0, compared = 0;
  const auto check = [&](uint32_t dst, uint32_t texel) {
    ++compared;
    differing += display::pixel::blendOver(dst, texel) !=
                 display::pixel::blend(dst, display::pixel::premultiply(texel), BlendMode::Normal);
  };
  for (uint32_t dstAlpha = 0; dstAlpha < 256; ++dstAlpha) {
    for (uint32_t alpha = 0; alpha < 256; ++alpha) {
      for (uint32_t under : channels) {
        for (uint32_t over : {0x000000u, 0xFFFFFFu, 0x3366CCu}) check(dstAlpha << 24 | under, alpha << 24 | over);
      }
    }
  }
  uint32_t state = 12345;  // a fixed sequence: the same pairs every run
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  for (int i = 0; i < 1'000'000; ++i) check(next(), next());
  EXPECT_EQ(differing, 0) << "of " << compared;
}

// A row blended at once takes shortcuts by blocks (all clear, all opaque,
// all over clear pixels): each pixel must still be what blending it alone
// gives. Rows of runs of every kind, over clear and drawn pixels in runs,
// at lengths and starts that cut the blocks anywhere.
TEST(PixelOpsTest, BlendRowOverGivesWhatEachPixelBlendedAloneGives) {
  uint32_t state = 777;  // a fixed sequence: the same rows every run
  const auto next = [&state] { return state = state * 1664525u + 1013904223u; };
  // A run of texels or pixels of one kind: clear, opaque, partly covering,
  // or clear in alpha with colour left in it.
  const auto fill = [&](std::vector<uint32_t>& row) {
    for (size_t x = 0; x < row.size();) {
      const uint32_t kind = next() >> 30;
      const size_t run = std::min<size_t>(row.size() - x, 1 + (next() >> 27));
      for (size_t k = 0; k < run; ++k, ++x) {
        const uint32_t colour = next() & 0xFFFFFF;
        const uint32_t alpha = kind == 1 ? 0xFF : kind == 2 ? 1 + (next() >> 24) % 254 : 0;
        row[x] = kind == 0 ? 0 : alpha << 24 | colour;
      }
    }
  };
  int differing = 0, compared = 0;
  for (int round = 0; round < 4000; ++round) {
    std::vector<uint32_t> in(1 + next() % 70), under(in.size() + 8);
    fill(in);
    fill(under);
    const size_t at = next() % 8;  // where in the pixels the row starts
    const uint32_t storedAlpha = (round & 1) ? 0xFF000000u : 0u;
    std::vector<uint32_t> out = under;
    display::pixel::blendRowOver(out.data() + at, in.data(), static_cast<int>(in.size()), storedAlpha);
    for (size_t x = 0; x < under.size(); ++x) {
      uint32_t expected = under[x];
      if (x >= at && x - at < in.size() && (in[x - at] >> 24) != 0) {
        expected = display::pixel::blendOver(under[x], in[x - at]) | storedAlpha;
      }
      ++compared;
      differing += out[x] != expected;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << compared;
}

}  // namespace
