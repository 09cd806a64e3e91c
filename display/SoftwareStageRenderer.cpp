/*
 * Each frame goes through draw, which readies one reused bitmap and paints the stage into it,
 * before render passes the pixels to the window.
 */
#include "display/SoftwareStageRenderer.h"

#include "display/Stage.h"
#include "host/Window.h"

namespace display {

void SoftwareStageRenderer::render(const Stage& stage, int width, int height, uint32_t background,
                                   host::Window& window) {
  if (width <= 0 || height <= 0) return;
  draw(stage, width, height, background);
  window.presentPixels(frame_->pixels(), width, height);
}

void SoftwareStageRenderer::draw(const Stage& stage, int width, int height, uint32_t background) {
  if (width <= 0 || height <= 0) return;
  if (!frame_) {
    frame_ = rt::make<BitmapData>(width, height, false, 0xFF000000u | background);
  } else if (frame_->width() != width || frame_->height() != height) {
    frame_->resize(width, height, 0xFF000000u | background);
  } else {
    // The bitmap still holds the previous frame, so it is filled first; the OR sets full alpha,
    // 0x336699 becoming 0xFF336699.
    frame_->fillRect(frame_->rect(), 0xFF000000u | background);
  }
  frame_->draw(stage);
}

}  // namespace display
