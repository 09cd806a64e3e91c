#pragma once
// The engine's own loading screen, drawn at double pixel size: a dark blue
// field with a soft light, the engine logo flickering and glowing in as the
// shown fraction grows, a progress bar, the engine version with the
// percentage, a corner overlay and scan lines; the whole screen fades out
// over the last tenth.
#include <random>

#include "brindlekit/system/BkBasePreloader.h"
#include "display/Bitmap.h"
#include "display/Sprite.h"
#include "display/text/TextField.h"

namespace brindlekit {

class BkPreloader : public BkBasePreloader {
 public:
  explicit BkPreloader(double minDisplayTime = 0) : BkBasePreloader(minDisplayTime) {}

  rt::Ref<display::Sprite> _buffer;
  rt::Ref<display::Bitmap> _bmpBar;
  rt::Ref<display::TextField> _text;
  rt::Ref<display::Sprite> _logo;
  rt::Ref<display::Sprite> _logoGlow;

  void create() override;
  void destroy() override;
  void update(double percent) override;

 private:
  rt::Ref<display::Sprite> makeLogo() const;
  // The height of everything in the buffer so far, in the preloader's units.
  double measuredHeight() const;
  double randomAlpha();

  std::minstd_rand _flicker{std::random_device{}()};
};

}  // namespace brindlekit
