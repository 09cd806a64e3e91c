/*
 * Keeps line metrics and glyphs obtained from FreeType so that repeated text need not load them
 * again. Both glyph calls go through entry(), which drops outdated entries, then finds or loads
 * the character; rasterised() later fills in the coverage of that same entry. A face has one
 * current size and one glyph slot, shared by its users, so the size is checked before each load
 * and results are copied out of the slot.
 */
#include "display/text/GlyphCache.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_SYNTHESIS_H

#include <functional>

#include "display/text/Font.h"

namespace display {

namespace {

FT_Face sizedFace(Font& font, unsigned pixels) {
  auto face = static_cast<FT_Face>(font.face());
  // Skips the call when the face already has this size. A width of 0 tells FreeType to use the
  // height for both.
  if (face->size->metrics.y_ppem != pixels) FT_Set_Pixel_Sizes(face, 0, pixels);
  return face;
}

// The coverage of pixel `col` of a glyph row. Bitmap (strike) fonts keep
// their own format through rendering: one bit per pixel, or colour pixels,
// so a row is not always one byte per pixel.
uint8_t coverageAt(unsigned char pixelMode, const unsigned char* row, unsigned col) {
  switch (pixelMode) {
    case FT_PIXEL_MODE_GRAY: return row[col];
    // The leftmost pixel is the highest bit: column 10 is in byte 1 under mask 0x80 >> 2 = 0x20.
    case FT_PIXEL_MODE_MONO: return (row[col >> 3] & (0x80u >> (col & 7))) ? 255 : 0;
    // Four pixels to a byte: column 5 is in byte 1, shifted by 6 - 2 = 4. Multiplying by 85
    // stretches 0 … 3 to 0 … 255, as 17 does for 0 … 15 below.
    case FT_PIXEL_MODE_GRAY2: return static_cast<uint8_t>(((row[col >> 2] >> (6 - 2 * (col & 3))) & 3) * 85);
    case FT_PIXEL_MODE_GRAY4: return static_cast<uint8_t>(((row[col >> 1] >> (4 - 4 * (col & 1))) & 15) * 17);
    // Of a colour pixel only the alpha byte, the fourth, is kept.
    case FT_PIXEL_MODE_BGRA: return row[col * 4 + 3];
    default: return 0;  // sub-pixel layouts are never asked for
  }
}

std::size_t glyphHashMix(std::size_t seed, std::size_t value) {
  return seed ^ (value + 0x9e3779b97f4a7c15ULL + (seed << 6) + (seed >> 2));
}

}  // namespace

std::size_t GlyphCache::KeyHash::operator()(const Key& key) const noexcept {
  std::size_t h = std::hash<uint64_t>()(key.font);
  h = glyphHashMix(h, key.pixels);
  // Doubling leaves the low bit free for the bold flag: code 65 gives 130 plain and 131
  // emboldened.
  h = glyphHashMix(h, static_cast<std::size_t>(key.code) * 2 + (key.emboldened ? 1 : 0));
  return h;
}

std::size_t GlyphCache::SizeKeyHash::operator()(const SizeKey& key) const noexcept {
  return glyphHashMix(std::hash<uint64_t>()(key.font), key.pixels);
}

GlyphCache& GlyphCache::instance() {
  static GlyphCache cache;
  return cache;
}

void GlyphCache::clear() {
  glyphs_.clear();
  sizes_.clear();
  // Tells holders of references that their entries are gone.
  ++generation_;
}

void GlyphCache::checkFonts() {
  if (fontsGone_ == Font::destroyedCount()) return;
  fontsGone_ = Font::destroyedCount();
  clear();
}

const GlyphCache::LineMetrics& GlyphCache::lineMetrics(Font& font, unsigned pixels) {
  checkFonts();
  auto [it, added] = sizes_.try_emplace(SizeKey{font.serial(), pixels});
  if (added) {
    FT_Face face = sizedFace(font, pixels);
    // FreeType gives 26.6 fixed point, so 832 means 13 pixels. Its descender is normally negative
    // below the baseline; the sign is turned to make descent a positive distance.
    it->second.ascent = face->size->metrics.ascender / 64.0;
    it->second.descent = -face->size->metrics.descender / 64.0;
  }
  return it->second;
}

GlyphCache::Glyph& GlyphCache::entry(Font& font, unsigned pixels, char32_t code, bool emboldened) {
  checkFonts();
  // Done before the insertion, so the entry returned is not itself swept away. Line metrics stay.
  // Growth of the map moves no entries, so only clearing ends a reference.
  if (glyphs_.size() >= kMaxGlyphs) {
    glyphs_.clear();
    ++generation_;
  }
  auto [it, added] = glyphs_.try_emplace(Key{font.serial(), pixels, code, emboldened});
  Glyph& glyph = it->second;
  if (added) {
    FT_Face face = sizedFace(font, pixels);
    // A failed load is kept as well, with advance 0, and is not tried again until the entry is
    // dropped.
    glyph.loaded = FT_Load_Char(face, code, FT_LOAD_DEFAULT) == 0;
    if (glyph.loaded) glyph.advance = face->glyph->advance.x / 64.0;
  }
  return glyph;
}

const GlyphCache::Glyph& GlyphCache::glyph(Font& font, unsigned pixels, char32_t code, bool emboldened) {
  return entry(font, pixels, code, emboldened);
}

const GlyphCache::Glyph& GlyphCache::rasterised(Font& font, unsigned pixels, char32_t code, bool emboldened) {
  Glyph& glyph = entry(font, pixels, code, emboldened);
  if (glyph.rasterised) return glyph;
  // Set before the work, so a glyph that fails below is not attempted at each draw; drawable stays
  // false for it.
  glyph.rasterised = true;
  if (!glyph.loaded) return glyph;
  // Loaded again: the slot holds whichever glyph the face loaded last.
  FT_Face face = sizedFace(font, pixels);
  if (FT_Load_Char(face, code, FT_LOAD_DEFAULT) != 0) return glyph;
  // Changes the slot's outline only; the cached advance remains the one from loading.
  if (emboldened) FT_GlyphSlot_Embolden(face->glyph);
  if (FT_Render_Glyph(face->glyph, FT_RENDER_MODE_NORMAL) != 0) return glyph;
  const FT_Bitmap& bitmap = face->glyph->bitmap;
  glyph.drawable = true;
  glyph.left = face->glyph->bitmap_left;
  glyph.top = face->glyph->bitmap_top;
  glyph.width = static_cast<int>(bitmap.width);
  glyph.rows = static_cast<int>(bitmap.rows);
  auto coverage = std::make_shared<std::vector<uint8_t>>(static_cast<std::size_t>(bitmap.width) * bitmap.rows);
  for (unsigned row = 0; row < bitmap.rows; ++row) {
    // The pitch is the signed byte step between rows and can differ from the width. The cast keeps
    // the product signed, where an unsigned row would not.
    const unsigned char* source = bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch;
    for (unsigned col = 0; col < bitmap.width; ++col) {
      (*coverage)[static_cast<std::size_t>(row) * bitmap.width + col] = coverageAt(bitmap.pixel_mode, source, col);
    }
  }
  glyph.coverage = std::move(coverage);
  return glyph;
}

}  // namespace display
