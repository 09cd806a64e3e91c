#include "brindlekit/system/debug/interaction/DebugDrawing.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/util/BkSpriteUtil.h"
#include "display/BitmapData.h"

namespace brindlekit {

display::Graphics* DebugDrawing::begin() {
  if (!BkG::renderBlit) return nullptr;
  display::Graphics& surface = BkSpriteUtil::flashGfx();
  surface.clear();
  return &surface;
}

void DebugDrawing::commit() {
  if (!BkG::renderBlit || !BkG::camera || !BkG::camera->buffer) return;
  // Into the default camera's pixels, which are filled anew each frame, so
  // the drawing lasts one frame.
  BkG::camera->buffer->draw(BkSpriteUtil::flashGfxSprite());
}

}  // namespace brindlekit
