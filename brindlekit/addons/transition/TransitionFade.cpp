#include "brindlekit/addons/transition/TransitionFade.h"

#include <cmath>
#include <cstdint>

#include "brindlekit/BkG.h"
#include "brindlekit/addons/transition/TransitionGraphics.h"
#include "brindlekit/addons/transition/TransitionStatus.h"
#include "brindlekit/tweens/BkTween.h"
#include "brindlekit/tweens/misc/VarTween.h"
#include "display/BitmapData.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

namespace {

constexpr double kTwoThirds = 0.6666666666666666;
constexpr const char* kBandKey = "transition band";

uint8_t channel(uint32_t argb, int shift) { return static_cast<uint8_t>((argb >> shift) & 0xFFu); }

// A one-pixel-thick linear gradient from `from` to `to` (alpha included),
// `length` pixels long, running along x or y; `reversed` runs it from the
// far end (the 180 and 270 degree directions).
rt::Ref<display::BitmapData> lineGradient(int32_t length, bool vertical, bool reversed, uint32_t from, uint32_t to) {
  const int32_t w = vertical ? 1 : length, h = vertical ? length : 1;
  auto bitmap = rt::make<display::BitmapData>(std::max(w, 1), std::max(h, 1), true, 0u);
  for (int32_t i = 0; i < length; ++i) {
    const double t = length > 1 ? static_cast<double>(i) / (length - 1) : 0.0;
    uint32_t argb = 0;
    for (int shift = 0; shift < 32; shift += 8) {
      const double value = channel(from, shift) + (channel(to, shift) - channel(from, shift)) * t;
      argb |= static_cast<uint32_t>(std::lround(value)) << shift;
    }
    const int32_t at = reversed ? length - 1 - i : i;
    bitmap->setPixel32(vertical ? 0 : at, vertical ? at : 0, argb);
  }
  return bitmap;
}

}  // namespace

TransitionFade::TransitionFade(rt::Ref<TransitionData> data)
    : TransitionEffect(std::move(data)), alive_(std::make_shared<TransitionFade*>(this)) {}

void TransitionFade::construct() {
  TransitionEffect::construct();
  back = makeSprite(_data->direction->x(), _data->direction->y(), *_data->region);
  back->scrollFactor->set(0, 0);
  add(back);
}

rt::Ref<BkSprite> TransitionFade::makeSprite(double dx, double dy, const BkRect& region) {
  auto sprite = rt::make<BkSprite>(region.x, region.y);
  const uint32_t c = _data->color;
  if (dx == 0 && dy == 0) {
    sprite->makeGraphic(static_cast<int32_t>(region.width), static_cast<int32_t>(region.height), c);
  } else if (dx == 0 || dy == 0) {
    // A band twice the region's size across the motion: solid half, then a
    // gradient half fading to clear on the trailing side. Unique and under a
    // key of its own, because its pixels are painted over and must not
    // change a plain cached rectangle of the same size and colour.
    const bool vertical = dx == 0;
    const double d = vertical ? dy : dx;
    const double across = vertical ? region.height : region.width;
    const int32_t length = static_cast<int32_t>(across);
    const int32_t bandLength = static_cast<int32_t>(2 * across);
    if (vertical) {
      sprite->makeGraphic(1, bandLength, c, true, std::string(kBandKey));
    } else {
      sprite->makeGraphic(bandLength, 1, c, true, std::string(kBandKey));
    }
    rt::Ref<display::BitmapData> gradient = lineGradient(length, vertical, d < 0, c, 0x00000000u);
    rt::Ref<display::BitmapData> pixels = sprite->get_pixels();
    const double at = d > 0 ? across : 0;
    pixels->copyPixels(*gradient, gradient->rect(), display::Point(vertical ? 0 : at, vertical ? at : 0));
    sprite->set_pixels(pixels);
    if (vertical) {
      sprite->scale->set(region.width, 1);
    } else {
      sprite->scale->set(1, region.height);
    }
    sprite->updateHitbox();
  } else {
    sprite->loadGraphic(getGradient(), false, 0, 0, true);
    sprite->set_flipX(dx < 0);
    sprite->set_flipY(dy < 0);
  }
  return sprite;
}

rt::Ref<display::BitmapData> TransitionFade::getGradient() {
  const int32_t w = BkG::width, h = BkG::height;
  rt::Ref<display::BitmapData> image = TransitionGraphics::GraphicDiagonalGradient()->create(w, h);
  auto scaled = rt::make<display::BitmapData>(2 * w, 2 * h, true, 0u);
  display::Matrix matrix;
  matrix.scale(2.0 * w / image->width(), 2.0 * h / image->height());
  scaled->draw(*image, matrix, std::nullopt, std::nullopt, std::nullopt, true);
  auto result = rt::make<display::BitmapData>(3 * w, 3 * h, true, _data->color);
  result->copyChannel(*scaled, scaled->rect(), display::Point(3 * w - 2 * w, 3 * h - 2 * h),
                      display::BitmapDataChannel::Red, display::BitmapDataChannel::Alpha);
  image->dispose();
  scaled->dispose();
  return result;
}

void TransitionFade::setTweenValues(int32_t status, double dx, double dy) {
  const bool in = status == TransitionStatus::IN;
  const double bw = back->get_width(), bh = back->get_height();
  const double W = BkG::width, H = BkG::height;
  // Start and end for one axis: the covering move ends with the solid part at
  // 0; the uncovering move is the same path run backwards.
  auto axis = [in](double dir, double size, double screen, double farFactor, double& from, double& to) {
    double coverFrom, coverTo;
    if (dir > 0) {
      coverFrom = -size;
      coverTo = 0;
      from = in ? coverFrom : coverTo;
      to = in ? coverTo : coverFrom;
    } else {
      coverFrom = screen;
      coverTo = -size * farFactor;
      from = in ? coverFrom : coverTo;
      to = in ? coverTo : coverFrom;
    }
  };
  tweenStr2.clear();
  if (dx == 0 && dy == 0) {
    tweenStr = "alpha";
    tweenValStart = in ? 0 : 1;
    tweenValEnd = in ? 1 : 0;
  } else if (dy == 0) {
    tweenStr = "x";
    axis(dx, bw, W, 0.5, tweenValStart, tweenValEnd);
  } else if (dx == 0) {
    tweenStr = "y";
    axis(dy, bh, H, 0.5, tweenValStart, tweenValEnd);
  } else {
    tweenStr = "x";
    tweenStr2 = "y";
    axis(dx, bw, W, kTwoThirds, tweenValStart, tweenValEnd);
    axis(dy, bh, H, kTwoThirds, tweenValStart2, tweenValEnd2);
  }
}

void TransitionFade::applyStart(const std::string& property, double value) {
  if (property == "alpha") {
    back->set_alpha(value);
  } else if (property == "x") {
    back->set_x(value);
  } else if (property == "y") {
    back->set_y(value);
  }
}

void TransitionFade::start(int32_t status) {
  TransitionEffect::start(status);
  setTweenValues(status, _data->direction->x(), _data->direction->y());
  applyStart(tweenStr, tweenValStart);
  if (!tweenStr2.empty()) applyStart(tweenStr2, tweenValStart2);
  auto values = rt::make<rt::AnonObject>();
  values->set(tweenStr, tweenValEnd);
  if (!tweenStr2.empty()) values->set(tweenStr2, tweenValEnd2);
  // The description's own options: the completion stays set on it, so it
  // reaches this effect through a handle that dies with the effect instead
  // of keeping the effect (and through it the description) alive.
  std::shared_ptr<TransitionFade*> handle = alive_;
  _data->tweenOptions->onComplete = [handle](BkTween* tween) {
    if (*handle) (*handle)->finishTween(tween);
  };
  BkTween::tween(rt::Dynamic(back), rt::Dynamic(values), _data->duration, *_data->tweenOptions);
}

void TransitionFade::finishTween(BkTween*) { delayThenFinish(); }

TransitionFade::~TransitionFade() { *alive_ = nullptr; }

void TransitionFade::destroy() {
  *alive_ = nullptr;
  TransitionEffect::destroy();
  back = nullptr;
}

}  // namespace brindlekit
