/*
 * Draws vector shapes into a sprite's bitmap, and masks, wraps, clamps, spaces out and fades
 * sprites. A shape passes through beginDraw, which clears the scratch graphics and sets line and
 * fill, then its own path calls, then endDraw, which renders the scratch into the sprite's pixels
 * and marks the sprite dirty. The scratch is shared, so one shape has to be finished before
 * another begins. Style and option records come in by pointer, and defaults may be written into
 * them. Fades hand the sprite to a tween that goes on after the call returns.
 */
#include "brindlekit/util/BkSpriteUtil.h"

#include <algorithm>
#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkPoint.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/misc/NumTween.h"
#include "display/BitmapData.h"
#include "display/Sprite.h"

namespace brindlekit {

namespace {

uint32_t rgbOf(uint32_t color) { return color & 0xFFFFFF; }
// The top byte is the alpha, scaled to 0..1: 0x80FF0000 gives 128 / 255, about 0.5.
double alphaOf(uint32_t color) { return ((color >> 24) & 0xFF) / 255.0; }

// A shape: the frame around the drawing calls every shape makes.
template <class Draw>
BkSprite& shape(BkSprite& sprite, uint32_t fillColor, LineStyle* lineStyle, DrawOptions* options, Draw draw) {
  BkSpriteUtil::beginDraw(fillColor, lineStyle);
  draw(BkSpriteUtil::flashGfx());
  return BkSpriteUtil::endDraw(sprite, options);
}

}  // namespace

display::Sprite& BkSpriteUtil::flashGfxSprite() {
  // Created at the first call and kept from then on, so every shape draws on the same sprite.
  static const rt::Ref<display::Sprite> scratch = rt::make<display::Sprite>();
  return *scratch;
}

display::Graphics& BkSpriteUtil::flashGfx() { return *flashGfxSprite().graphics(); }

// The old paths are cleared before the line and fill are set for the new ones. Only the exact
// value 0 skips the fill: 0x00FF0000 still starts one, with an alpha of 0.
void BkSpriteUtil::beginDraw(uint32_t fillColor, LineStyle* lineStyle) {
  flashGfx().clear();
  if (lineStyle) setLineStyle(lineStyle);
  if (fillColor != 0) flashGfx().beginFill(rgbOf(fillColor), alphaOf(fillColor));
}

// Thickness, pixel hinting and miter limit are written into the caller's record when absent; the
// colour, scale mode, caps and joints are defaulted for this call alone. A record without a colour
// therefore outlines a rectangle in opaque black and still has no colour afterwards, so that
// drawLine can later put its own white into it.
void BkSpriteUtil::setLineStyle(LineStyle* style) {
  if (!style) return;
  if (!style->thickness) style->thickness = 1;
  const uint32_t color = style->color.value_or(0xFF000000);  // not written back
  if (!style->pixelHinting) style->pixelHinting = false;
  if (!style->miterLimit) style->miterLimit = 3;
  flashGfx().lineStyle(*style->thickness, rgbOf(color), alphaOf(color), *style->pixelHinting,
                       style->scaleMode.value_or("normal"), style->capsStyle.value_or(""),
                       style->jointStyle.value_or(""), *style->miterLimit);
}

// Lines and curves default to opaque white, not to the black of setLineStyle. It has to run before
// setLineStyle, which then finds the colour already set.
LineStyle& BkSpriteUtil::getDefaultLineStyle(LineStyle& style) {
  if (!style.thickness) style.thickness = 1;
  if (!style.color) style.color = 0xFFFFFFFF;
  return style;
}

// The fill is ended before the scratch is rendered, so the finished shape is what reaches the
// bitmap.
BkSprite& BkSpriteUtil::endDraw(BkSprite& sprite, DrawOptions* options) {
  flashGfx().endFill();
  return updateSpriteGraphic(sprite, options);
}

// Without options a local record supplies the defaults, including the blend mode set in its
// declaration. With options, an absent smoothing is written back as false. A sprite with no pixels
// gets no drawing but is still marked dirty.
BkSprite& BkSpriteUtil::updateSpriteGraphic(BkSprite& sprite, DrawOptions* options) {
  DrawOptions defaults;
  DrawOptions& o = options ? *options : defaults;
  if (!o.smoothing) o.smoothing = false;
  if (rt::Ref<display::BitmapData> pixels = sprite.get_pixels()) {
    pixels->draw(flashGfxSprite(), o.matrix, o.colorTransform, o.blendMode, o.clipRect, *o.smoothing);
  }
  sprite.dirty = true;
  return sprite;
}

// ---------------------------------------------------------------- shapes

BkSprite& BkSpriteUtil::drawLine(BkSprite& sprite, double startX, double startY, double endX, double endY,
                                 LineStyle* lineStyle, DrawOptions* options) {
  // The style is a reference either to the caller's record or to this local one, which stays alive
  // until shape() has returned.
  LineStyle defaults;
  LineStyle& style = getDefaultLineStyle(lineStyle ? *lineStyle : defaults);
  return shape(sprite, 0, &style, options, [&](display::Graphics& g) {
    g.moveTo(startX, startY);
    g.lineTo(endX, endY);
  });
}

// One control point bends the line between the start and the anchor. The outline is there even
// without a style, since the defaults are filled in; the fill appears only for a colour other than
// 0.
BkSprite& BkSpriteUtil::drawCurve(BkSprite& sprite, double startX, double startY, double controlX, double controlY,
                                  double anchorX, double anchorY, uint32_t fillColor, LineStyle* lineStyle,
                                  DrawOptions* options) {
  LineStyle defaults;
  LineStyle& style = getDefaultLineStyle(lineStyle ? *lineStyle : defaults);
  return shape(sprite, fillColor, &style, options, [&](display::Graphics& g) {
    g.moveTo(startX, startY);
    g.curveTo(controlX, controlY, anchorX, anchorY);
  });
}

// Unlike a line or a curve, a closed shape gets no default outline: a null style leaves only the
// fill.
BkSprite& BkSpriteUtil::drawRect(BkSprite& sprite, double x, double y, double width, double height,
                                 uint32_t fillColor, LineStyle* lineStyle, DrawOptions* options) {
  return shape(sprite, fillColor, lineStyle, options,
               [&](display::Graphics& g) { g.drawRect(x, y, width, height); });
}

BkSprite& BkSpriteUtil::drawRoundRect(BkSprite& sprite, double x, double y, double width, double height,
                                      double ellipseWidth, double ellipseHeight, uint32_t fillColor,
                                      LineStyle* lineStyle, DrawOptions* options) {
  return shape(sprite, fillColor, lineStyle, options, [&](display::Graphics& g) {
    g.drawRoundRect(x, y, width, height, ellipseWidth, ellipseHeight);
  });
}

// An x or y of -1 asks for the middle of the graphic on that axis, so a circle cannot be centred
// at exactly -1. A radius below 1 becomes half the shorter frame side: a 32 by 20 frame gives 10.
BkSprite& BkSpriteUtil::drawCircle(BkSprite& sprite, double x, double y, double radius, uint32_t fillColor,
                                   LineStyle* lineStyle, DrawOptions* options) {
  if (x == -1 || y == -1) {
    rt::Ref<BkPoint> mid = sprite.getGraphicMidpoint();
    // The midpoint includes the sprite's position, which is taken off to get a coordinate inside
    // the bitmap.
    if (x == -1) x = mid->x() - sprite.x;
    if (y == -1) y = mid->y() - sprite.y;
    // The point is given back only after both coordinates have been read from it.
    mid->put();
  }
  if (radius < 1) radius = std::min(sprite.frameWidth, sprite.frameHeight) / 2.0;
  return shape(sprite, fillColor, lineStyle, options, [&](display::Graphics& g) { g.drawCircle(x, y, radius); });
}

BkSprite& BkSpriteUtil::drawEllipse(BkSprite& sprite, double x, double y, double width, double height,
                                    uint32_t fillColor, LineStyle* lineStyle, DrawOptions* options) {
  return shape(sprite, fillColor, lineStyle, options,
               [&](display::Graphics& g) { g.drawEllipse(x, y, width, height); });
}

BkSprite& BkSpriteUtil::drawTriangle(BkSprite& sprite, double x, double y, double height, uint32_t fillColor,
                                     LineStyle* lineStyle, DrawOptions* options) {
  return shape(sprite, fillColor, lineStyle, options, [&](display::Graphics& g) {
    // Starts at the apex and returns to it, so the outline is closed as well. With x 0, y 0 and
    // height 10 the path is (5, 0), (10, 10), (0, 10), (5, 0).
    g.moveTo(x + height / 2, y);
    g.lineTo(x + height, y + height);
    g.lineTo(x, y + height);
    g.lineTo(x + height / 2, y);
  });
}

BkSprite& BkSpriteUtil::drawPolygon(BkSprite& sprite, std::vector<rt::Ref<BkPoint>>& vertices, uint32_t fillColor,
                                    LineStyle* lineStyle, DrawOptions* options) {
  // The path needs a first point to start from. Without one the sprite is returned untouched and
  // is not marked dirty.
  if (vertices.empty() || !vertices.front()) return sprite;
  return shape(sprite, fillColor, lineStyle, options, [&](display::Graphics& g) {
    g.moveTo(vertices.front()->x(), vertices.front()->y());
    for (size_t i = 1; i < vertices.size(); ++i) {
      // A null vertex is skipped, and its neighbours are joined directly.
      if (vertices[i]) g.lineTo(vertices[i]->x(), vertices[i]->y());
    }
  });
}

// ---------------------------------------------------------------- other utilities

BkSprite& BkSpriteUtil::fill(BkSprite& sprite, uint32_t fillColor) {
  rt::Ref<display::BitmapData> pixels = sprite.get_pixels();
  if (!pixels) return sprite;
  // Here 0 is a colour like any other and is written to the pixels; it does not mean "no fill" as
  // it does for shapes.
  pixels->fillRect(pixels->rect(), fillColor);
  // When the bitmap is framePixels itself, the colour has already landed there and no flag is set.
  if (pixels != sprite.framePixels) sprite.dirty = true;
  return sprite;
}

// Gives the output the source's colours with the mask's alpha. Both bitmaps are resolved before
// anything changes, and the alpha is written into a clone, so the source's own bitmap keeps its
// alpha.
BkSprite* BkSpriteUtil::alphaMask(BkSprite& output, const BkGraphicAsset& source, const BkGraphicAsset& mask) {
  rt::Ref<display::BitmapData> data = BkAssets::resolveBitmapData(source);
  rt::Ref<display::BitmapData> maskData = BkAssets::resolveBitmapData(mask);
  if (!data || !maskData) return nullptr;
  rt::Ref<display::BitmapData> copy = data->clone();
  copy->copyChannel(*maskData, display::Rectangle(0, 0, copy->width(), copy->height()), display::Point(0, 0),
                    display::BitmapDataChannel::Alpha, display::BitmapDataChannel::Alpha);
  output.set_pixels(copy);
  return &output;
}

// The sprite's frame is drawn before its pixels are read, while the mask's pixels are taken as
// they stand. If either has none, the output is returned unchanged. Working on a clone also lets
// the output be the sprite itself.
BkSprite& BkSpriteUtil::alphaMaskBkSprite(BkSprite& sprite, BkSprite& mask, BkSprite& output) {
  sprite.drawFrame();
  rt::Ref<display::BitmapData> pixels = sprite.get_pixels();
  rt::Ref<display::BitmapData> maskPixels = mask.get_pixels();
  if (!pixels || !maskPixels) return output;
  rt::Ref<display::BitmapData> copy = pixels->clone();
  copy->copyChannel(*maskPixels, display::Rectangle(0, 0, sprite.get_width(), sprite.get_height()),
                    display::Point(0, 0), display::BitmapDataChannel::Alpha, display::BitmapDataChannel::Alpha);
  output.set_pixels(copy);
  return output;
}

// A sprite leaves on the left or top once half its frame is past the edge: 20 wide, it wraps at x
// = -10. The else matters, because a sprite just moved to BkG::width would also pass the
// right-hand test and go straight to 0.
BkSprite& BkSpriteUtil::screenWrap(BkSprite& sprite, bool left, bool right, bool top, bool bottom) {
  if (left && sprite.x + sprite.frameWidth * 0.5 <= 0) {
    sprite.set_x(BkG::width);
  } else if (right && sprite.x >= BkG::width) {
    sprite.set_x(0);
  }
  if (top && sprite.y + sprite.frameHeight * 0.5 <= 0) {
    sprite.set_y(BkG::height);
  } else if (bottom && sprite.y >= BkG::height) {
    sprite.set_y(0);
  }
  return sprite;
}

// A maximum of 0 or less stands for the screen size. The frame size is then taken off so that the
// far edge stays inside: a maximum of 640 and a frame 32 wide allow x up to 608.
BkSprite& BkSpriteUtil::bound(BkSprite& sprite, double minX, double maxX, double minY, double maxY) {
  if (maxX <= 0) maxX = BkG::width;
  if (maxY <= 0) maxY = BkG::height;
  maxX -= sprite.frameWidth;
  maxY -= sprite.frameHeight;
  // The maximum is applied last and wins when the range is narrower than the frame: 0 to 20 with a
  // frame of 32 gives x = -12. std::clamp would not allow such a reversed range.
  sprite.set_x(std::min(std::max(sprite.x, minX), maxX));
  sprite.set_y(std::min(std::max(sprite.y, minY), maxY));
  return sprite;
}

// An axis without a spacing keeps each object's own coordinate and ignores its start value. With
// spaceFromBounds the gap runs from edge to edge, otherwise from position to position. From x 10
// with spacing 5 and widths 20 and 30, three objects land at 10, 35 and 70 with bounds, and at 10,
// 15 and 20 without.
void BkSpriteUtil::space(const std::vector<rt::Ref<BkObject>>& objects, double startX, double startY,
                         std::optional<double> horizontalSpacing, std::optional<double> verticalSpacing,
                         bool spaceFromBounds, const std::function<void(BkObject&, double, double)>& position) {
  if (objects.empty() || !objects.front()) return;
  double runX = startX;
  double runY = startY;
  double prevWidth = 0;
  double prevHeight = 0;
  BkObject& first = *objects.front();
  if (horizontalSpacing) {
    if (spaceFromBounds) prevWidth = first.get_width();
  } else {
    runX = first.x;
  }
  if (verticalSpacing) {
    if (spaceFromBounds) prevHeight = first.get_height();
  } else {
    runY = first.y;
  }
  const auto place = [&position](BkObject& object, double px, double py) {
    if (position) {
      position(object, px, py);
    } else {
      object.set_x(px);
      object.set_y(py);
    }
  };
  place(first, runX, runY);
  for (size_t i = 1; i < objects.size(); ++i) {
    // A null entry takes no room: the next object follows the last one placed.
    if (!objects[i]) continue;
    BkObject& object = *objects[i];
    const double px = horizontalSpacing ? (runX += prevWidth + *horizontalSpacing) : object.x;
    const double py = verticalSpacing ? (runY += prevHeight + *verticalSpacing) : object.y;
    place(object, px, py);
    // Sizes are read after placing, so a position callback that resizes one of these objects
    // shifts the next one too.
    if (spaceFromBounds) {
      prevWidth = object.get_width();
      prevHeight = object.get_height();
    }
  }
}

namespace {

// Starts from the sprite's present alpha, so the sprite must not be null.
BkSprite& fadeTo(const rt::Ref<BkSprite>& sprite, double to, double duration, std::function<void()> onComplete) {
  TweenOptions options;
  if (onComplete) options.onComplete = [onComplete = std::move(onComplete)](BkTween*) { onComplete(); };
  // The tween's callback runs after this function has returned, so it holds its own Ref and not
  // the reference parameter.
  rt::Ref<BkSprite> target = sprite;
  BkTween::num(sprite->alpha, to, duration, options,
               [target](double value) { BkSpriteUtil::alphaTween(*target, value); });
  return *sprite;
}

}  // namespace

BkSprite& BkSpriteUtil::fadeIn(const rt::Ref<BkSprite>& sprite, double duration, std::optional<bool> resetAlpha,
                               std::function<void()> onComplete) {
  // The reset has to come before fadeTo reads the starting alpha. Without it, a sprite at 0.4
  // fades from 0.4 to 1 over the full duration.
  if (resetAlpha.value_or(false)) sprite->set_alpha(0);
  return fadeTo(sprite, 1, duration, std::move(onComplete));
}

BkSprite& BkSpriteUtil::fadeOut(const rt::Ref<BkSprite>& sprite, double duration, std::function<void()> onComplete) {
  return fadeTo(sprite, 0, duration, std::move(onComplete));
}

void BkSpriteUtil::alphaTween(BkSprite& sprite, double value) { sprite.set_alpha(value); }

rt::Ref<BkFlicker> BkSpriteUtil::flicker(const rt::Ref<BkObject>& object, double duration, double interval,
                                         bool endVisibility, bool forceRestart, BkFlicker::Callback completionCallback,
                                         BkFlicker::Callback progressCallback) {
  return BkFlicker::flicker(object, duration, interval, endVisibility, forceRestart, std::move(completionCallback),
                            std::move(progressCallback));
}

// Returns the caller's own Ref by reference, so the result must not be kept longer than the
// argument it came from.
const rt::Ref<BkObject>& BkSpriteUtil::stopFlickering(const rt::Ref<BkObject>& object) {
  BkFlicker::stopFlickering(object.get());
  return object;
}

}  // namespace brindlekit
