#pragma once
// What FreeType gives for the glyphs text uses, kept per font, pixel size and
// character: the line metrics of a size, a glyph's advance, and its coverage
// as FreeType rasterises it. A text that changes (a frame counter, a score
// line) is laid out and drawn again from here, so FreeType loads, hints and
// rasterises each glyph once rather than on every change; the pixels drawn
// are the ones FreeType made.
//
// Entries name their font by its serial number, never by its address (which
// a later font may take). They are dropped all at once when a font goes away
// and when the cache has grown past kMaxGlyphs (a text whose size keeps
// changing), so memory stays bounded. Like FreeType's faces, the cache is
// used on the main thread only.
#include <cstddef>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace display {

class Font;

class GlyphCache {
 public:
  static constexpr std::size_t kMaxGlyphs = 4096;

  struct LineMetrics {
    double ascent = 0;
    double descent = 0;
  };

  struct Glyph {
    bool loaded = false;  // the font has the character
    double advance = 0;   // in pixels, as loaded (before any emboldening)
    bool rasterised = false;  // the fields below have been made
    bool drawable = false;    // loading, emboldening and rendering succeeded
    int left = 0;             // the bitmap's offset right of the pen
    int top = 0;              // and up from the baseline
    int width = 0;
    int rows = 0;
    // rows × width, 0 … 255; shared, so a picture being painted on another
    // thread keeps it while the cache lets go of it.
    std::shared_ptr<const std::vector<uint8_t>> coverage;
  };

  static GlyphCache& instance();

  // The ascent and descent of `font` at `pixels`.
  const LineMetrics& lineMetrics(Font& font, unsigned pixels);
  // The character as loaded (advance only, not rasterised). `emboldened`
  // picks the entry that draws with synthetic bold. The reference holds
  // until the next call.
  const Glyph& glyph(Font& font, unsigned pixels, char32_t code, bool emboldened);
  // The same entry with its coverage made.
  const Glyph& rasterised(Font& font, unsigned pixels, char32_t code, bool emboldened);

  std::size_t glyphCount() const { return glyphs_.size(); }
  // Counts the times entries were let go of: a reference taken while it
  // stays the same still holds.
  uint64_t generation() const { return generation_; }
  void clear();

 private:
  struct Key {
    uint64_t font;
    unsigned pixels;
    char32_t code;
    bool emboldened;
    bool operator==(const Key&) const = default;
  };
  struct KeyHash {
    std::size_t operator()(const Key& key) const noexcept;
  };
  struct SizeKey {
    uint64_t font;
    unsigned pixels;
    bool operator==(const SizeKey&) const = default;
  };
  struct SizeKeyHash {
    std::size_t operator()(const SizeKey& key) const noexcept;
  };

  // Drops everything when a font went away since the last use: its entries
  // can never be asked for again.
  void checkFonts();
  Glyph& entry(Font& font, unsigned pixels, char32_t code, bool emboldened);

  std::unordered_map<Key, Glyph, KeyHash> glyphs_;
  std::unordered_map<SizeKey, LineMetrics, SizeKeyHash> sizes_;
  uint64_t fontsGone_ = 0;
  uint64_t generation_ = 0;
};

}  // namespace display
