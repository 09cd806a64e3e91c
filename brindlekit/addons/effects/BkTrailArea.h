#pragma once
// A sprite covering a rectangle of the screen with one bitmap into which the
// sprites of its group are stamped every `delay` draws, while what was
// stamped before fades through a colour transform: a smeared trail behind
// moving sprites, drawn as a single picture. The area neither updates nor
// draws the sprites of its group; it only stamps them.
#include <cstdint>
#include <optional>

#include "brindlekit/BkSprite.h"
#include "brindlekit/BkTypedGroup.h"
#include "display/BlendMode.h"

namespace brindlekit {

class BkTrailArea : public BkSprite {
 public:
  int32_t delay = 2;
  // Stamps by a plain pixel copy instead of a transformed draw.
  bool simpleRender = false;
  std::optional<display::BlendMode> blendMode = display::noBlendMode();
  rt::Ref<BkTypedGroup<BkSprite>> group;
  // The colour transform applied to the whole area before each stamp.
  double redMultiplier = 1;
  double greenMultiplier = 1;
  double blueMultiplier = 1;
  double alphaMultiplier = 0.8;
  double redOffset = 0;
  double greenOffset = 0;
  double blueOffset = 0;
  double alphaOffset = 0;
  int32_t _counter = 0;
  double _width = 1;
  double _height = 1;
  rt::Ref<display::BitmapData> _areaPixels;

  // A width or height of 0 or less means the game's.
  BkTrailArea(int32_t x = 0, int32_t y = 0, int32_t width = 0, int32_t height = 0, double alphaMultiplier = 0.8,
              int32_t delay = 2, bool simpleRender = false, bool antialiasing = false,
              std::optional<display::BlendMode> trailBlendMode = std::nullopt);
  void construct() override;
  static void registerClass();

  void destroy() override;
  void draw() override;
  void setSize(double width, double height) override;
  double set_width(double value) override;
  double set_height(double value) override;
  double get_width() const override { return _width; }
  double get_height() const override { return _height; }

  void resetTrail();
  rt::Ref<BkSprite> add(const rt::Ref<BkSprite>& sprite);

 private:
  int32_t _requestedWidth;
  int32_t _requestedHeight;
  void stamp();
  void stampMember(BkSprite& member);
  rt::Ref<display::BitmapData> clearedBitmap(double width, double height) const;
};

}  // namespace brindlekit
