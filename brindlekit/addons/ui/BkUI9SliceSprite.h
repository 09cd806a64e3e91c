#pragma once
// The toolkit's scalable frame: a sprite that shows a source image at any
// size by the nine-slice rule. Slice lines [x1, y1, x2, y2] cut the source
// into nine sections; the corners keep their size, the edges stretch (or
// repeat, by the tile bits) along their side and the centre does both.
//
// Painting is expensive, so finished pictures are shared through the bitmap
// cache under a key naming every input, and the cut-out sections live in a
// static cache whose entries are counted per painted arrangement and dropped
// when the last sprite using that arrangement lets go.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "brindlekit/addons/ui/BkUISprite.h"
#include "display/BitmapData.h"
#include "display/geom/Rectangle.h"

namespace brindlekit {

class BkRect;

class BkUI9SliceSprite : public BkUISprite {
 public:
  static constexpr int32_t TILE_NONE = 0x00;
  static constexpr int32_t TILE_V = 0x01;
  static constexpr int32_t TILE_H = 0x10;
  static constexpr int32_t TILE_BOTH = 0x11;
  static inline const std::string DEFAULT_IMAGE = "brindlekit/brindlekit-ui/img/chrome.png";

  using Slices = std::vector<int32_t>;
  using Bitmap = rt::Ref<display::BitmapData>;
  using SectionRects = std::map<std::string, rt::Ref<BkRect>>;

  // How many sprites use one painted arrangement, and the section keys it cut.
  struct UseRecord {
    int32_t useCount = 0;
    std::vector<std::string> subKeys;
  };

  // Section names in the order the sections are listed.
  static const std::vector<std::string>& sectionNames();

  static int32_t bitmapsCreated;
  static bool useSectionCache;
  static std::map<std::string, Bitmap>* sectionCache;
  static std::map<std::string, UseRecord>* cacheCounter;

  // graphic: an asset id, a bitmap or a cached graphic; null shows the
  // built-in chrome. Only the rectangle's size is used.
  BkUI9SliceSprite(double x, double y, BkGraphicAsset graphic, display::Rectangle rect, Slices slices = {},
                   int32_t tile = TILE_NONE, bool smooth = false, std::string id = "", double ratio = -1,
                   rt::Ref<BkPoint> resizePoint = nullptr, int32_t ratioAxis = RESIZE_RATIO_Y, bool lateInit = false,
                   uint32_t color = 0xFFFFFFFF);
  void construct() override;
  void resize(double width, double height) override;
  void destroy() override;

  void noLongerUsingCachedID(const std::string& id);
  static void purgeSections(const std::string& id);
  // The nine source rectangles of the last paint, by section name; null
  // before the first paint.
  static const SectionRects* paintRects();

  static std::optional<display::Rectangle> getRectFromString(const std::string& text);
  static std::optional<Slices> getRectIntsFromString(const std::string& text);
  static std::string makePaintScale9Id(const std::string& assetId, const Slices& slices, const BkRect& rect);
  static std::string paintScale9(display::BitmapData& target, const std::string& assetId, const Slices* slices,
                                 BkRect& rect, int32_t tile = 0, bool smooth = false, const Bitmap& raw = nullptr);
  static void paintCompoundBitmap(display::BitmapData& target, const std::string& assetId, SectionRects& sections,
                                  BkRect& rect, int32_t tile = 0, bool smooth = false, const Bitmap& raw = nullptr);
  static void paintBitmapSection(display::BitmapData& target, const std::string& assetId, BkRect& source,
                                 BkRect& destination, Bitmap sectionSource = nullptr, int32_t tile = 0,
                                 bool smooth = false, const Bitmap& raw = nullptr);
  static void bitmapFillRect(display::BitmapData& target, const display::Rectangle& rect,
                             const display::BitmapData& fill, int32_t tile = 0, bool smooth = false);
  // A new width × height picture of a source bitmap by the same rule, cached
  // neither as a whole nor by sections (the toolkit buttons' frames).
  static Bitmap paintBitmap(const Bitmap& source, int32_t width, int32_t height, const Slices& slices,
                            int32_t tile = TILE_NONE, bool smooth = false);

  std::string paintScale9_id;
  Slices _slice9;
  int32_t _tile = TILE_NONE;
  bool _smooth = false;
  std::string _asset_id;
  Bitmap _raw_pixels;

 private:
  std::string canvasKey(int32_t width, int32_t height) const;
  static Bitmap sourceOf(const std::string& assetId, const Bitmap& raw);

  display::Rectangle initialRect_;
  bool lateInit_;
};

}  // namespace brindlekit
