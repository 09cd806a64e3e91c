// Text drawn from cached glyphs against text drawn straight from FreeType,
// glyph by glyph, the way every change was drawn before glyphs were kept:
// the same advances, line metrics and pixels, warm or cold, whichever texts
// and sizes came before.
#include <gtest/gtest.h>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <cmath>
#include <span>
#include <string>
#include <vector>

#include "display/BitmapData.h"
#include "display/PixelOps.h"
#include "display/text/Font.h"
#include "display/text/GlyphCache.h"
#include "display/text/TextLayout.h"
#include "display/text/TextPicture.h"
#include "display/text/Utf8.h"

namespace display {
namespace {

// The face of `format` at its size, as text found it before glyphs were kept.
FT_Face directFace(const CharFormat& format, bool& syntheticBold) {
  Font* font = Font::resolve(format.font, format.bold, format.italic);
  if (!font) return nullptr;
  syntheticBold = format.bold && !font->bold();
  auto face = static_cast<FT_Face>(font->face());
  const auto pixels = static_cast<FT_UInt>(std::max(1.0, std::round(format.size)));
  if (face->size->metrics.y_ppem != pixels) FT_Set_Pixel_Sizes(face, 0, pixels);
  return face;
}

uint8_t directCoverage(const FT_Bitmap& bitmap, const unsigned char* row, unsigned col) {
  switch (bitmap.pixel_mode) {
    case FT_PIXEL_MODE_GRAY: return row[col];
    case FT_PIXEL_MODE_MONO: return (row[col >> 3] & (0x80u >> (col & 7))) ? 255 : 0;
    default: ADD_FAILURE() << "a pixel mode these cases do not use"; return 0;
  }
}

// Every glyph of the layout loaded, emboldened and rasterised by FreeType
// there and then, and composited as the layout does.
void drawDirectly(const TextLayout& layout, std::span<const CharFormat> formats, BitmapData& target) {
  uint32_t* pixels = target.mutablePixels();
  const int tw = target.width(), th = target.height();
  auto plot = [&](int x, int y, uint32_t rgb, uint8_t coverage) {
    if (x < 0 || y < 0 || x >= tw || y >= th || coverage == 0) return;
    uint32_t& out = pixels[static_cast<std::size_t>(y) * tw + x];
    out = pixel::blend(out, pixel::premultiply((uint32_t(coverage) << 24) | rgb), BlendMode::Normal);
  };
  for (const TextLayout::Glyph& glyph : layout.glyphs()) {
    if (glyph.code == U' ') continue;
    const CharFormat& f = formats[glyph.charIndex];
    const TextLayout::Line& line = layout.lines()[static_cast<std::size_t>(glyph.line)];
    const int baseline = pixel::floorToInt(line.baseline + 0.5);
    const int penX = pixel::floorToInt(glyph.x + 0.5);
    if (f.underline) {
      const int end = std::min(penX + pixel::ceilToInt(glyph.advance), tw);
      for (int x = std::max(penX, 0); x < end; ++x) plot(x, baseline + 1, f.color, 255);
    }
    bool syntheticBold = false;
    FT_Face face = directFace(f, syntheticBold);
    if (!face || FT_Load_Char(face, glyph.code, FT_LOAD_DEFAULT) != 0) continue;
    if (syntheticBold) FT_GlyphSlot_Embolden(face->glyph);
    if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) continue;
    const FT_Bitmap& bmp = face->glyph->bitmap;
    const int left = penX + face->glyph->bitmap_left;
    const int top = baseline - face->glyph->bitmap_top;
    for (unsigned row = 0; row < bmp.rows; ++row) {
      const unsigned char* src = bmp.buffer + static_cast<std::ptrdiff_t>(row) * bmp.pitch;
      for (unsigned col = 0; col < bmp.width; ++col) plot(left + int(col), top + int(row), f.color, directCoverage(bmp, src, col));
    }
  }
}

// The advance FreeType gives a character of the format, loaded there and then.
double directAdvance(char32_t code, const CharFormat& format) {
  bool syntheticBold = false;
  FT_Face face = directFace(format, syntheticBold);
  if (!face || FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) return 0;
  return face->glyph->advance.x / 64.0 + (syntheticBold ? 1 : 0);
}

struct TextCase {
  const char* text;
  const char* font;
  double size;
  bool bold;
  bool italic;
  bool underline;
};

// A frame counter, a score line, the HUD's outlined labels, a wrapped
// paragraph, synthetic bold (a family without a bold face) and italics, at
// sizes that alternate on the same faces.
constexpr TextCase kCases[] = {
    {"FPS: 120", "_sans", 12, false, false, false},
    {"Score:123450 | Combo Breaks:3 | Accuracy:98.76 % | (FC) AA", "DejaVu Sans", 16, false, false, false},
    {"FPS: 119", "_sans", 12, false, false, false},
    {"BOTPLAY", "DejaVu Sans", 42, true, false, false},
    {"Wavy fjord gizmo\nquick brown fox, jumps!", "DejaVu Sans", 20, false, true, true},
    {"Synthetic bold: Wg", "Liberation Serif", 18, true, false, false},
    {"NPS: 14 (Max 17)", "DejaVu Sans", 16, false, false, false},
    {"FPS: 120", "_sans", 12, false, false, false},
};

class GlyphCacheTest : public ::testing::Test {
 protected:
  void SetUp() override {
    if (!Font::find("DejaVu Sans", false, false) || !Font::find("Liberation Serif", false, false)) {
      GTEST_SKIP() << "the DejaVu and Liberation fonts are not installed";
    }
  }
};

struct Drawn {
  TextLayout layout;
  std::vector<CharFormat> formats;
  std::u32string text;
};

// The glyphs as the text field draws them: from the cache, through a picture.
void drawThroughTheCache(const Drawn& drawn, BitmapData& target) {
  TextPicture picture;
  drawn.layout.capture(picture, drawn.formats);
  picture.paintGlyphs(target);
}

void layOut(const TextCase& c, Drawn& drawn) {
  drawn.text = Utf8::decode(c.text);
  CharFormat format;
  format.font = c.font;
  format.size = c.size;
  format.color = 0x20C040;
  format.bold = c.bold;
  format.italic = c.italic;
  format.underline = c.underline;
  drawn.formats.assign(drawn.text.size(), format);
  drawn.layout.layout(drawn.text, drawn.formats, format, 0, false, true);
}

TEST_F(GlyphCacheTest, CachedGlyphsLayOutAndDrawAsFreeTypeDrawsThemDirectly) {
  // Twice over: first with whatever the cache holds, then with every glyph warm.
  for (int pass = 0; pass < 2; ++pass) {
    for (const TextCase& c : kCases) {
      SCOPED_TRACE(std::string(c.text) + (pass ? " (warm)" : " (cold)"));
      Drawn drawn;
      layOut(c, drawn);
      for (const TextLayout::Glyph& glyph : drawn.layout.glyphs()) {
        EXPECT_EQ(glyph.advance, directAdvance(glyph.code, drawn.formats[glyph.charIndex])) << "glyph " << glyph.charIndex;
      }
      bool syntheticBold = false;
      FT_Face face = directFace(drawn.formats[0], syntheticBold);
      ASSERT_NE(face, nullptr);
      EXPECT_EQ(drawn.layout.lines()[0].metrics.ascent, face->size->metrics.ascender / 64.0);
      EXPECT_EQ(syntheticBold, std::string_view(c.font) == "Liberation Serif");

      const int w = static_cast<int>(std::ceil(drawn.layout.textWidth())) + 8;
      const int h = static_cast<int>(std::ceil(drawn.layout.textHeight())) + 8;
      auto cached = rt::make<BitmapData>(w, h, true, 0);
      auto direct = rt::make<BitmapData>(w, h, true, 0);
      drawThroughTheCache(drawn, *cached);
      drawDirectly(drawn.layout, drawn.formats, *direct);
      int inked = 0, differing = 0;
      for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
          inked += direct->getPixel32(x, y) != 0;
          differing += cached->getPixel32(x, y) != direct->getPixel32(x, y);
        }
      }
      EXPECT_GT(inked, 20);
      EXPECT_EQ(differing, 0);
    }
  }
}

TEST_F(GlyphCacheTest, AFontReplacedUnderTheSameFamilyDrawsItsOwnGlyphs) {
  // The new font may be made at the old one's address: its glyphs must not
  // be taken for the old ones.
  const TextCase probe{"Ag", "Probe Family", 24, false, false, false};
  std::vector<uint32_t> first;
  for (const char* path : {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
                           "/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf"}) {
    SCOPED_TRACE(path);
    Font::clearRegistry();
    ASSERT_TRUE(Font::registerFont("Probe Family", path));
    Drawn drawn;
    layOut(probe, drawn);
    auto cached = rt::make<BitmapData>(64, 40, true, 0);
    auto direct = rt::make<BitmapData>(64, 40, true, 0);
    drawThroughTheCache(drawn, *cached);
    drawDirectly(drawn.layout, drawn.formats, *direct);
    std::vector<uint32_t> pixels(cached->pixels(), cached->pixels() + 64 * 40);
    EXPECT_EQ(pixels, std::vector<uint32_t>(direct->pixels(), direct->pixels() + 64 * 40));
    if (first.empty()) {
      first = pixels;
    } else {
      EXPECT_NE(pixels, first) << "the two fonts draw the same picture";
    }
  }
  Font::clearRegistry();
}

TEST_F(GlyphCacheTest, ATextWhoseSizeKeepsChangingKeepsTheCacheBounded) {
  CharFormat format;
  format.font = "DejaVu Sans";
  std::u32string text;
  for (char32_t c = U'!'; c <= U'~'; ++c) text.push_back(c);
  std::vector<CharFormat> formats;
  TextLayout layout;
  size_t largest = 0;
  for (int size = 1; size * text.size() <= 2 * GlyphCache::kMaxGlyphs; ++size) {
    format.size = size;
    formats.assign(text.size(), format);
    layout.layout(text, formats, format, 0, false, false);
    largest = std::max(largest, GlyphCache::instance().glyphCount());
  }
  EXPECT_LE(largest, GlyphCache::kMaxGlyphs);
  EXPECT_GT(largest, GlyphCache::kMaxGlyphs / 2);
}

}  // namespace
}  // namespace display
