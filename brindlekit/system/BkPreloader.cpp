/*
 * Draws the loading screen and animates it from the shown fraction. create stacks the children of
 * one scaled buffer sprite from back to front: field, light, bar, text, logo, glow, corners and
 * scan lines. update then stretches the bar, rewrites the text and sets the logo, glow or buffer
 * opacity by progress band, and destroy drops the buffer and the references into it. Positions and
 * sizes are in buffer pixels, so _width and _height must be set before a child is laid out.
 */
#include "brindlekit/system/BkPreloader.h"

#include <algorithm>
#include <string>

#include "brindlekit/BkG.h"
#include "brindlekit/math/Int32.h"
#include "brindlekit/system/BkAssets.h"
#include "brindlekit/system/PreloaderGraphics.h"
#include "display/BitmapData.h"
#include "display/Stage.h"
#include "display/text/TextFormat.h"

namespace brindlekit {

namespace {

constexpr double kBufferScale = 2;
constexpr double kLogoSize = 100;  // the box drawLogo fills
constexpr uint32_t kFieldColor = 0x00345E;
constexpr uint32_t kBarColor = 0x5F6AFF;

rt::Ref<display::Bitmap> filledBitmap(int width, int height, uint32_t rgb) {
  return rt::make<display::Bitmap>(rt::make<display::BitmapData>(width, height, false, rgb));
}

// The drawn height of a child of the buffer, in buffer pixels.
double drawnHeight(const display::DisplayObject& child) {
  if (const auto* text = dynamic_cast<const display::TextField*>(&child)) return text->height();
  if (const display::BitmapData* data = child.drawnBitmap()) return data->height() * child.scaleY();
  return kLogoSize * child.scaleY();  // the logo sprites
}

}  // namespace

rt::Ref<display::Sprite> BkPreloader::makeLogo() const {
  auto logo = rt::make<display::Sprite>();
  BkAssets::drawLogo(*logo->graphics());
  // The product is 0.005 * _height, so the 100-pixel logo box comes out half the buffer's height:
  // at 240 the scale is 1.2 and the logo 120 pixels high.
  const double scale = _height * 0.125 * 0.04;
  logo->setScaleX(scale);
  logo->setScaleY(scale);
  logo->setX((_width - kLogoSize * scale) * 0.5);
  logo->setY((_height - kLogoSize * scale) * 0.5);
  return logo;
}

double BkPreloader::measuredHeight() const {
  double top = 0;
  double bottom = 0;
  bool any = false;
  for (int i = 0; i < _buffer->numChildren(); ++i) {
    const display::DisplayObject& child = *_buffer->getChildAt(i);
    const double childTop = child.y();
    const double childBottom = child.y() + drawnHeight(child);
    // Only children present at the time of the call are spanned, so the result depends on when
    // create asks. any lets the first child set both ends; starting from 0 would pull the top to 0
    // even if every child lay below it.
    top = any ? std::min(top, childTop) : childTop;
    bottom = any ? std::max(bottom, childBottom) : childBottom;
    any = true;
  }
  return (bottom - top) * _buffer->scaleY();
}

void BkPreloader::create() {
  _buffer = rt::make<display::Sprite>();
  _buffer->setScaleX(kBufferScale);
  _buffer->setScaleY(kBufferScale);
  addChild(_buffer);
  const display::Stage* s = stage();
  const int stageWidth = s ? s->stageWidth() : 0;
  const int stageHeight = s ? s->stageHeight() : 0;
  // Layout uses half the stage size because the buffer is drawn at kBufferScale: a 640 x 480 stage
  // gives 320 x 240. Without a stage both are 0.
  _width = toInt32(stageWidth / _buffer->scaleX());
  _height = toInt32(stageHeight / _buffer->scaleY());

  _buffer->addChild(filledBitmap(_width, _height, kFieldColor));

  auto light = createBitmap(PreloaderGraphics::GraphicLogoLight(), [this](display::Bitmap& bitmap) {
    // The picture is a square as high as the buffer, centred sideways: 320 x 240 puts it at x =
    // 40.
    const double side = _height;
    bitmap.setScaleY(side / PreloaderGraphics::kSize);
    bitmap.setScaleX(side / PreloaderGraphics::kSize);
    bitmap.setX((_width - side) * 0.5);
  });
  light->smoothing = true;
  _buffer->addChild(light);

  // One pixel wide, so update can use scaleX as the bar's width in buffer pixels.
  _bmpBar = filledBitmap(1, 7, kBarColor);
  _bmpBar->setX(4);
  _bmpBar->setY(_height - 11);
  _buffer->addChild(_bmpBar);

  _text = rt::make<display::TextField>();
  _text->setDefaultTextFormat(display::TextFormat(BkAssets::FONT_DEFAULT, 8, kBarColor));
  _text->embedFonts = true;
  _text->selectable = false;
  _text->setMultiline(false);
  _text->setX(2);
  _text->setY(_bmpBar->y() - 11);
  _text->setWidth(200);
  _buffer->addChild(_text);

  _logo = makeLogo();
  _buffer->addChild(_logo);
  _logoGlow = makeLogo();
  _logoGlow->setBlendMode(display::BlendMode::Screen);
  _buffer->addChild(_logoGlow);

  auto corners = createBitmap(PreloaderGraphics::GraphicLogoCorners(), [this](display::Bitmap& bitmap) {
    bitmap.setScaleX(static_cast<double>(_width) / PreloaderGraphics::kSize);
    bitmap.setScaleY(measuredHeight() / PreloaderGraphics::kSize);
  });
  corners->smoothing = true;
  _buffer->addChild(corners);

  auto lines = rt::make<display::BitmapData>(_width, _height, false, 0xFFFFFF);
  lines->lock();
  for (int y = 0; y < _height; y += 2) {
    for (int x = 0; x < _width; ++x) lines->setPixel(x, y, 0);
  }
  lines->unlock();
  auto scanLines = rt::make<display::Bitmap>(lines);
  scanLines->setBlendMode(display::BlendMode::Overlay);
  scanLines->setAlpha(0.25);
  _buffer->addChild(scanLines);
}

double BkPreloader::randomAlpha() { return std::uniform_real_distribution<double>(0, 1)(_flicker); }

void BkPreloader::update(double percent) {
  if (!_buffer) return;
  _bmpBar->setScaleX((_width - 8) * percent);
  _text->setText(BkG::VERSION->toString() + " " + std::to_string(toInt32(percent * 100)) + "%");
  // The first matching band applies; what it leaves out keeps its value.
  if (percent < 0.1) {
    _logoGlow->setAlpha(0);
    _logo->setAlpha(0);
  } else if (percent < 0.15) {
    _logoGlow->setAlpha(randomAlpha());
    _logo->setAlpha(0);
  } else if (percent < 0.2) {
    _logoGlow->setAlpha(0);
    _logo->setAlpha(0);
  } else if (percent < 0.25) {
    _logoGlow->setAlpha(0);
    _logo->setAlpha(randomAlpha());
  } else if (percent < 0.7) {
    _logoGlow->setAlpha((percent - 0.45) / 0.45);
    _logo->setAlpha(1);
  } else if (percent > 0.8 && percent < 0.9) {
    // Falls from 1 to 0 across the band: at 0.85 the glow is at half opacity.
    _logoGlow->setAlpha(1 - (percent - 0.8) / 0.1);
    _logo->setAlpha(0);
  } else if (percent > 0.9) {
    _buffer->setAlpha(1 - (percent - 0.9) / 0.1);
  }
}

void BkPreloader::destroy() {
  if (_buffer) removeChild(_buffer);
  // A null buffer makes any later update return at once.
  _buffer = nullptr;
  _bmpBar = nullptr;
  _text = nullptr;
  _logo = nullptr;
  _logoGlow = nullptr;
}

}  // namespace brindlekit
