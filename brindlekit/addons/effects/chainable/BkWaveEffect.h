#pragma once
// Shifts a bitmap's rows (or columns) along a sine wave that moves with time.
// The result is wider (or taller) by twice the strength; `offset` moves the
// drawn result back by that widening so the unshifted content stays put.
#include <cstdint>

#include "brindlekit/addons/effects/chainable/BkWaveMode.h"
#include "brindlekit/addons/effects/chainable/IBkEffect.h"
#include "display/geom/Point.h"
#include "display/geom/Rectangle.h"
#include "runtime/Object.h"

namespace brindlekit {

class BkWaveEffect : public rt::Object, public IBkEffect {
 public:
  bool active = true;
  rt::Ref<BkPoint> offset = BkPoint::get();
  BkWaveMode mode = BkWaveMode::ALL;
  double speed = 3;
  double center = 0.5;
  BkWaveDirection direction = BkWaveDirection::HORIZONTAL;
  int32_t wavelength = 5;
  int32_t strength = 10;
  double interlaceOffset = 0;
  double _time = 0;
  display::Point _flashPoint;
  display::Rectangle _flashRect;
  // Kept between frames; only grows.
  rt::Ref<display::BitmapData> _pixels;

  explicit BkWaveEffect(BkWaveMode mode = BkWaveMode::ALL, int32_t strength = 10, double center = 0.5,
                        double speed = 3, int32_t wavelength = 5,
                        BkWaveDirection direction = BkWaveDirection::HORIZONTAL, double interlaceOffset = 0);
  static void registerClass();

  bool get_active() const override { return active; }
  rt::Ref<BkPoint> get_offset() const override { return offset; }
  void update(double elapsed) override;
  rt::Ref<display::BitmapData> apply(const rt::Ref<display::BitmapData>& bitmap) override;
  void destroy() override;

  // About -1 to 1: the wave's value for a row (or column).
  double calculateOffset(double p) const;
  // Bounded to 0 .. 1.
  double set_interlaceOffset(double value);
  // The engine's quick sine approximation.
  static double fastSin(double angle);
};

}  // namespace brindlekit
