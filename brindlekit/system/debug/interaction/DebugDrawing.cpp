#include "brindlekit/system/debug/interaction/DebugDrawing.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/util/BkSpriteUtil.h"

namespace brindlekit {

display::Graphics* DebugDrawing::begin() {
  if (!BkG::renderBlit) return nullptr;
  display::Graphics& surface = BkSpriteUtil::flashGfx();
  surface.clear();
  return &surface;
}

void DebugDrawing::commit() {
  if (!BkG::renderBlit || !BkG::camera || !BkG::camera->canvas) return;
  // The camera's picture is redrawn from nothing each frame, so the copy
  // lasts one frame, as the drawing it shows.
  copy(BkSpriteUtil::flashGfx(), *BkG::camera->canvas->graphics());
}

void DebugDrawing::copy(const display::Graphics& from, display::Graphics& to) {
  using Kind = display::GraphicsCommand::Kind;
  for (const display::GraphicsCommand& c : from.commands()) {
    switch (c.kind) {
      case Kind::LineStyle: to.lineStyle(c.n[0], c.color, c.n[1]); break;
      case Kind::BeginFill: to.beginFill(c.color, c.n[0]); break;
      case Kind::EndFill: to.endFill(); break;
      case Kind::MoveTo: to.moveTo(c.n[0], c.n[1]); break;
      case Kind::LineTo: to.lineTo(c.n[0], c.n[1]); break;
      case Kind::DrawRect: to.drawRect(c.n[0], c.n[1], c.n[2], c.n[3]); break;
      case Kind::DrawEllipse: to.drawEllipse(c.n[0], c.n[1], c.n[2], c.n[3]); break;
      default: break;
    }
  }
}

}  // namespace brindlekit
