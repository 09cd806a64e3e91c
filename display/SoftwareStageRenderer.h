#pragma once
// Draws the stage on the CPU for a window without an OpenGL context: each
// frame the whole stage is rendered into one window-sized bitmap over the
// stage's colour (the same CPU renderer BitmapData::draw uses), which the
// window then shows. The bitmap is kept from frame to frame and only
// re-made when the window's size changes.
#include "display/BitmapData.h"
#include "runtime/Object.h"

namespace host {
class Window;
}

namespace display {

class Stage;

class SoftwareStageRenderer {
 public:
  // Draws `stage` at `width` × `height` over `background` (0xRRGGBB) and
  // hands the pixels to `window`.
  void render(const Stage& stage, int width, int height, uint32_t background, host::Window& window);
  // The same frame without showing it (see frame()).
  void draw(const Stage& stage, int width, int height, uint32_t background);
  // The last frame drawn (null before the first).
  const BitmapData* frame() const { return frame_.get(); }

 private:
  rt::Ref<BitmapData> frame_;
};

}  // namespace display
