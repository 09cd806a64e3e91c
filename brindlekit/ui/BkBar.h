#pragma once
// A status bar: a value between a minimum and a maximum shown as a filled
// part over an empty picture. The value can be set directly or read every
// frame from a named numeric field of a parent object, and the bar can follow
// the parent's position.
//
// In tile mode the empty picture is the sprite's own frame and the filled
// picture is drawn on top as a second frame clipped to the filled part, so a
// value change touches no pixels. In blit mode the bar composes both pictures
// into a private bitmap. Generated pictures are shared through the graphic
// cache by keys made of their size, colours and border, so bars that look
// alike use one texture.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/BkGraphicAsset.h"
#include "brindlekit/ui/BkBarFillDirection.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"
#include "runtime/PropertyAccessor.h"

namespace brindlekit {

class BkImageFrame;

class BkBar : public BkSprite {
 public:
  using Callback = std::function<void()>;

  // Throws the string "BkBar: max cannot be less than or equal to min" for
  // a range that is not increasing (after the pictures were made).
  BkBar(double x = 0, double y = 0, std::optional<BkBarFillDirection> direction = std::nullopt, int32_t width = 100,
        int32_t height = 10, rt::Ref<rt::Object> parent = nullptr, std::string variable = "", double min = 0,
        double max = 100, bool showBorder = false);
  static void registerClass();
  void construct() override;
  std::string toString() const override;
  void destroy() override;
  void update(double elapsed) override;
  void draw() override;
  const rt::Ref<display::BitmapData>& set_pixels(const rt::Ref<display::BitmapData>& pixels) override;

  // --- parent ---
  void trackParent(int32_t offsetX, int32_t offsetY);
  void setParent(const rt::Ref<rt::Object>& parent, const std::string& variable, bool track = false,
                 int32_t offsetX = 0, int32_t offsetY = 0);
  void stopTrackingParent(int32_t posX, int32_t posY);
  void updateValueFromParent();

  void setCallbacks(Callback onEmpty, Callback onFilled, bool killOnEmpty = false);
  void setRange(double min, double max);

  // --- pictures ---
  BkBar& createFilledBar(uint32_t empty, uint32_t fill, bool showBorder = false, uint32_t border = 0xFFFFFFFF);
  BkBar& createColoredEmptyBar(uint32_t empty, bool showBorder = false, uint32_t border = 0xFFFFFFFF);
  BkBar& createColoredFilledBar(uint32_t fill, bool showBorder = false, uint32_t border = 0xFFFFFFFF);
  BkBar& createGradientBar(const std::vector<uint32_t>& empty, const std::vector<uint32_t>& fill,
                           int32_t chunkSize = 1, int32_t rotation = 180, bool showBorder = false,
                           uint32_t border = 0xFFFFFFFF);
  BkBar& createGradientEmptyBar(const std::vector<uint32_t>& empty, int32_t chunkSize = 1, int32_t rotation = 180,
                                bool showBorder = false, uint32_t border = 0xFFFFFFFF);
  BkBar& createGradientFilledBar(const std::vector<uint32_t>& fill, int32_t chunkSize = 1, int32_t rotation = 180,
                                 bool showBorder = false, uint32_t border = 0xFFFFFFFF);
  BkBar& createImageBar(const BkGraphicAsset& empty = {}, const BkGraphicAsset& fill = {},
                        uint32_t emptyBackground = 0xFF000000, uint32_t fillBackground = 0xFF00FF00);
  BkBar& createImageEmptyBar(const BkGraphicAsset& empty = {}, uint32_t emptyBackground = 0xFF000000);
  BkBar& createImageFilledBar(const BkGraphicAsset& fill = {}, uint32_t fillBackground = 0xFF00FF00);

  void updateBar();
  void updateEmptyBar();
  void updateFilledBar();

  // --- properties ---
  double get_value() const { return value; }
  double set_value(double v);
  double get_percent() const;
  double set_percent(double p);
  int32_t set_numDivisions(int32_t value);
  BkBarFillDirection set_fillDirection(BkBarFillDirection direction);
  rt::Ref<BkImageFrame> get_frontFrames() const;
  const rt::Ref<BkImageFrame>& set_frontFrames(const rt::Ref<BkImageFrame>& frames);
  rt::Ref<BkImageFrame> get_backFrames() const;
  const rt::Ref<BkImageFrame>& set_backFrames(const rt::Ref<BkImageFrame>& frames);

  // The cache keys of the generated pictures.
  static std::string colorKey(bool filled, int32_t width, int32_t height, uint32_t color, bool showBorder,
                              uint32_t border);
  static std::string gradientKey(int32_t width, int32_t height, const std::vector<uint32_t>& colors,
                                 int32_t chunkSize, int32_t rotation, bool showBorder, uint32_t border);

  bool fixedPosition = true;
  double pxPerPercent = 0;
  rt::Ref<BkPoint> positionOffset;
  bool killOnEmpty = false;
  double value = 0;
  double min = 0;
  double max = 100;
  double range = 100;
  double pct = 1;
  int32_t numDivisions = 100;
  Callback emptyCallback;
  Callback filledCallback;
  rt::Ref<rt::Object> parent;
  std::string parentVariable;
  int32_t barWidth = 100;
  int32_t barHeight = 10;
  rt::Ref<BkImageFrame> frontFrames;
  BkBarFillDirection fillDirection = BkBarFillDirection::LEFT_TO_RIGHT;

  rt::Ref<BkFrame> _frontFrame;
  rt::Ref<BkRect> _filledBkRect;
  rt::Ref<display::BitmapData> _emptyBar;
  display::Rectangle _emptyBarRect;
  rt::Ref<display::BitmapData> _filledBar;
  display::Point _zeroOffset;
  display::Rectangle _filledBarRect;
  display::Point _filledBarPoint;
  bool _fillHorizontal = true;
  int32_t _maxPercent = 100;

 private:
  // Makes the picture (when the cache has none under the key) and returns its graphic.
  rt::Ref<BkGraphic> cachedPicture(const std::string& key, const std::function<rt::Ref<display::BitmapData>()>& make);
  rt::Ref<display::BitmapData> coloredBitmap(uint32_t color, bool showBorder, uint32_t border) const;
  rt::Ref<display::BitmapData> gradientBitmap(const std::vector<uint32_t>& colors, int32_t chunkSize,
                                              int32_t rotation, bool showBorder, uint32_t border) const;
  void useEmptyPicture(const rt::Ref<display::BitmapData>& bitmap, const std::string& key);
  void useFilledPicture(const rt::Ref<display::BitmapData>& bitmap, const std::string& key);
  void ensureBlitGraphic();
  void resolveParentField();
  std::optional<double> readParentField();

  std::optional<BkBarFillDirection> initialDirection_;
  double initialMin_;
  double initialMax_;
  bool initialBorder_;
  std::optional<rt::PropertyAccessor> parentField_;
};

}  // namespace brindlekit
