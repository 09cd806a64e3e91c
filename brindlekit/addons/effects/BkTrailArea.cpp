/*
 * Keeps a fading picture of the group's sprites in one bitmap and draws that bitmap as its own
 * pixels. Every `delay` draws, stamp() fades what is there, stamps each existing member over it
 * and hands the bitmap to the sprite, after which the normal draw follows. The size setters
 * replace the bitmap whenever the size changes, so bitmap and size stay in step. construct() has
 * to run first, as it makes the group that clearedBitmap() depends on.
 */
#include "brindlekit/addons/effects/BkTrailArea.h"

#include <cmath>
#include <numbers>

#include "brindlekit/BkG.h"
#include "display/BitmapData.h"
#include "display/geom/ColorTransform.h"

namespace brindlekit {

BkTrailArea::BkTrailArea(int32_t x, int32_t y, int32_t width, int32_t height, double alpha, int32_t stampDelay,
                         bool simple, bool smoothing, std::optional<display::BlendMode> trailBlendMode)
    : BkSprite(x, y),
      delay(stampDelay),
      simpleRender(simple),
      blendMode(trailBlendMode),
      alphaMultiplier(alpha),
      _requestedWidth(width),
      _requestedHeight(height) {
  set_antialiasing(smoothing);
}

// The area is sized once the sprite's own set-up has run (it sizes the
// object through the virtual setters this class replaces).
void BkTrailArea::construct() {
  BkSprite::construct();
  group = rt::make<BkTypedGroup<BkSprite>>();
  // Back to 1 by 1 with a matching bitmap, whatever the base set-up left, so that setSize()
  // compares against known values: a requested 200 by 100 makes a new bitmap, a requested 1 by 1
  // keeps this one.
  _width = 1;
  _height = 1;
  _areaPixels = clearedBitmap(1, 1);
  setSize(_requestedWidth, _requestedHeight);
  set_pixels(_areaPixels);
}

// Before construct() has made the group, the object's own set-up is still
// sizing it: no area is made for sizes that construct() then replaces.
rt::Ref<display::BitmapData> BkTrailArea::clearedBitmap(double width, double height) const {
  if (!group) return nullptr;
  return rt::make<display::BitmapData>(static_cast<int32_t>(width), static_cast<int32_t>(height), true, 0);
}

void BkTrailArea::setSize(double width, double height) {
  if (width <= 0) width = BkG::width;
  if (height <= 0) height = BkG::height;
  if (width == _width && height == _height) return;
  _width = width;
  _height = height;
  _areaPixels = clearedBitmap(width, height);
}

double BkTrailArea::set_width(double value) {
  if (value <= 0) value = BkG::width;
  // A changed width starts an empty bitmap and so drops the trail; setting the same width again
  // keeps it.
  if (value != _width) _areaPixels = clearedBitmap(value, _height);
  return _width = value;
}

double BkTrailArea::set_height(double value) {
  if (value <= 0) value = BkG::height;
  if (value != _height) _areaPixels = clearedBitmap(_width, value);
  return _height = value;
}

void BkTrailArea::resetTrail() {
  if (_areaPixels) _areaPixels->fillRect(_areaPixels->rect(), 0);
}

rt::Ref<BkSprite> BkTrailArea::add(const rt::Ref<BkSprite>& sprite) { return group ? group->add(sprite) : nullptr; }

void BkTrailArea::draw() {
  // With a delay of 2 the second, fourth and sixth draws stamp; a delay of 1 or less stamps at
  // every draw.
  if (++_counter >= delay) {
    _counter = 0;
    stamp();
  }
  BkSprite::draw();
}

void BkTrailArea::stamp() {
  if (!_areaPixels) return;
  const display::ColorTransform fade(redMultiplier, greenMultiplier, blueMultiplier, alphaMultiplier, redOffset,
                                     greenOffset, blueOffset, alphaOffset);
  // Faded before the members are stamped, so new stamps keep full strength. At an alpha multiplier
  // of 0.8, a stamp made three stamps ago is down to 0.8 * 0.8 * 0.8 = 0.512.
  _areaPixels->colorTransform(_areaPixels->rect(), fade);
  if (group) {
    group->walk([this](BkBasic* member) {
      auto* sprite = dynamic_cast<BkSprite*>(member);
      if (sprite && sprite->exists) stampMember(*sprite);
    });
  }
  set_pixels(_areaPixels);
}

void BkTrailArea::stampMember(BkSprite& member) {
  rt::Ref<display::BitmapData> pixels = member.updateFramePixels();
  if (!pixels) return;
  const double dx = member.x - x - member.offset->x();
  const double dy = member.y - y - member.offset->y();
  if (simpleRender) {
    // The plain copy ignores scale, angle, colour transform and blend mode. The final true merges
    // alpha, so a member's transparent pixels do not erase the trail beneath.
    _areaPixels->copyPixels(*pixels, display::Rectangle(0, 0, member.frameWidth, member.frameHeight),
                            display::Point(dx, dy), nullptr, std::nullopt, true);
    return;
  }
  _matrix.identity();
  const bool scaled = member.scale->x() != 1 || member.scale->y() != 1;
  const bool rotated = member.angle != 0 && member.bakedRotationAngle <= 0;
  if (scaled || rotated) {
    // The origin is moved to 0, 0 and back so that it stays fixed: with origin 8, 8 and scale 2,
    // the corner 0, 0 goes to -8, -8, then -16, -16, then -8, -8.
    _matrix.translate(-member.origin->x(), -member.origin->y());
    if (scaled) _matrix.scale(member.scale->x(), member.scale->y());
    if (rotated) _matrix.rotate(member.angle * std::numbers::pi / 180);
    _matrix.translate(member.origin->x(), member.origin->y());
  }
  _matrix.translate(dx, dy);
  _areaPixels->draw(*pixels, _matrix, member.colorTransform, blendMode, std::nullopt, antialiasing);
}

void BkTrailArea::destroy() {
  if (group) group->destroy();
  group = nullptr;
  blendMode.reset();
  // A bitmap the sprite still holds as its own pixels is left to the base class.
  if (_areaPixels && _areaPixels != get_pixels()) _areaPixels->dispose();
  _areaPixels = nullptr;
  BkSprite::destroy();
}

}  // namespace brindlekit
