/*
 * Renders drawings and text into bitmaps and makes altered copies of them. renderArt() draws at a
 * multiple of the size and passes the result to downsample(); both text functions build a field
 * with makeField() while holding one shared mutex. The copying functions leave their source
 * untouched.
 */
#include "tools/assetpack/Canvas.h"

#include <cmath>
#include <mutex>

#include "display/Shape.h"
#include "display/text/TextField.h"
#include "display/text/TextFormat.h"

namespace assetpack {

namespace {

std::mutex& textMutex() {
  static std::mutex mutex;
  return mutex;
}

// Averages factor x factor blocks, weighting colour by alpha so edges do not darken.
rt::Ref<display::BitmapData> downsample(const display::BitmapData& big, int factor, int width, int height) {
  auto out = rt::make<display::BitmapData>(width, height, true, 0u);
  const uint32_t* src = big.pixels();
  uint32_t* dst = out->mutablePixels();
  const int bigWidth = big.width();
  const int area = factor * factor;
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      uint32_t a = 0, r = 0, g = 0, b = 0;
      for (int sy = 0; sy < factor; ++sy) {
        const uint32_t* row = src + static_cast<size_t>(y * factor + sy) * bigWidth + x * factor;
        for (int sx = 0; sx < factor; ++sx) {
          uint32_t p = row[sx];
          uint32_t pa = p >> 24;
          a += pa;
          r += ((p >> 16) & 0xFF) * pa;
          g += ((p >> 8) & 0xFF) * pa;
          b += (p & 0xFF) * pa;
        }
      }
      // A clear block has no colour to average, and its alpha sum of 0 would be the divisor below.
      if (a == 0) {
        dst[y * width + x] = 0;
        continue;
      }
      // Adding half the divisor rounds to nearest. With factor 2, one opaque red pixel and three
      // clear ones give alpha (255 + 2) / 4 = 64, while red stays 255 because clear pixels carry
      // no weight.
      uint32_t oa = (a + area / 2) / area;
      uint32_t orr = (r + a / 2) / a, og = (g + a / 2) / a, ob = (b + a / 2) / a;
      dst[y * width + x] = (oa << 24) | (orr << 16) | (og << 8) | ob;
    }
  }
  out->markDirty();
  return out;
}

rt::Ref<display::TextField> makeField(const std::string& text, const TextStyle& style, uint32_t color) {
  auto field = rt::make<display::TextField>();
  // Masks off the top byte, so a style's alpha does not reach the text.
  display::TextFormat format(style.family, style.size, color & 0xFFFFFFu, style.bold);
  field->setDefaultTextFormat(format);
  field->setAutoSize(display::TextFieldAutoSize::Left);
  field->setText(text);
  return field;
}

}  // namespace

rt::Ref<display::BitmapData> renderArt(int width, int height, const DrawFn& draw, int supersample) {
  supersample = std::max(1, supersample);
  auto shape = rt::make<display::Shape>();
  Pen pen(*shape->graphics());
  // Scaling before draw() lets callers work in output pixels whatever the factor.
  pen.scale(supersample, supersample);
  draw(pen);
  auto big = rt::make<display::BitmapData>(width * supersample, height * supersample, true, 0u);
  big->draw(*shape);
  if (supersample == 1) return big;
  return downsample(*big, supersample, width, height);
}

double drawText(display::BitmapData& target, const std::string& text, double x, double y, const TextStyle& style) {
  std::lock_guard<std::mutex> lock(textMutex());
  // Stamps the text 16 times on a circle, pi/8 apart, before the real text is drawn over it.
  // Opaque black, 0xFF000000, is not 0 and so does give an outline.
  if (style.outlineColor != 0 && style.outlineWidth > 0) {
    auto shadow = makeField(text, style, style.outlineColor);
    const double w = style.outlineWidth;
    for (int i = 0; i < 16; ++i) {
      double a = i * 3.14159265358979 / 8;
      target.draw(*shadow, display::Matrix(1, 0, 0, 1, x + w * std::cos(a), y + w * std::sin(a)));
    }
  }
  auto field = makeField(text, style, style.color);
  target.draw(*field, display::Matrix(1, 0, 0, 1, x, y));
  // The outline is not part of the returned width.
  return field->textWidth();
}

void measureText(const std::string& text, const TextStyle& style, double& width, double& height) {
  std::lock_guard<std::mutex> lock(textMutex());
  auto field = makeField(text, style, style.color);
  width = field->textWidth();
  height = field->textHeight();
}

rt::Ref<display::BitmapData> tinted(const display::BitmapData& source, uint32_t rgb, double amount) {
  auto out = source.clone();
  uint32_t* p = out->mutablePixels();
  const size_t count = static_cast<size_t>(out->width()) * out->height();
  const double tr = (rgb >> 16) & 0xFF, tg = (rgb >> 8) & 0xFF, tb = rgb & 0xFF;
  for (size_t i = 0; p && i < count; ++i) {
    uint32_t c = p[i];
    double r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
    // Colour goes to grey first, so an amount of 0 gives plain grey, not the original. White with
    // tint 0x808080 and amount 0.5 gives 127.5 + 64 = 191.5, cut to 191; alpha is kept.
    double grey = 0.3 * r + 0.59 * g + 0.11 * b;
    auto mix = [&](double tint) {
      double v = grey * (1 - amount) + grey * (tint / 255.0) * amount;
      return static_cast<uint32_t>(std::clamp(v, 0.0, 255.0));
    };
    p[i] = (c & 0xFF000000u) | (mix(tr) << 16) | (mix(tg) << 8) | mix(tb);
  }
  out->markDirty();
  return out;
}

rt::Ref<display::BitmapData> scaledNearest(const display::BitmapData& source, int factor) {
  auto out = rt::make<display::BitmapData>(source.width() * factor, source.height() * factor, true, 0u);
  uint32_t* dst = out->mutablePixels();
  const uint32_t* src = source.pixels();
  for (int y = 0; y < out->height(); ++y) {
    // Integer division repeats each source pixel over a factor x factor block: at factor 6,
    // columns 0 to 5 read source column 0.
    for (int x = 0; x < out->width(); ++x) dst[y * out->width() + x] = src[(y / factor) * source.width() + x / factor];
  }
  out->markDirty();
  return out;
}

}  // namespace assetpack
