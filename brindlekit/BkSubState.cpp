/*
 * Draws a background colour beneath the members of a state opened over another, and lets that
 * state be closed, destroyed and reopened. The colour is held in _bgColor; in tile mode it is also
 * written into a background sprite's pixel, otherwise drawing fills the visible cameras with it.
 * The parent's resetSubState calls prepareReopen before create.
 */
#include "brindlekit/BkSubState.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/system/BkBGSprite.h"
#include "display/BitmapData.h"

namespace brindlekit {

BkSubState::BkSubState(uint32_t bgColor) : BkState() { _bgColor = bgColor; }

BkSubState::~BkSubState() = default;

void BkSubState::construct() {
  BkState::construct();
  if (BkG::renderTile) _bgSprite = rt::make<BkBGSprite>();
  set_bgColor(_bgColor);
}

void BkSubState::close() {
  // Without this check a sub-state that was already replaced would close its successor.
  if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

uint32_t BkSubState::get_bgColor() const { return _bgColor; }

uint32_t BkSubState::set_bgColor(uint32_t color) {
  if (_bgSprite) {
    if (rt::Ref<display::BitmapData> pixel = _bgSprite->get_pixels()) pixel->setPixel32(0, 0, color);
  }
  _bgColor = color;
  return color;
}

void BkSubState::drawBackground() {
  if (_bgSprite) {
    // A fully transparent background would only add an invisible quad.
    if ((_bgColor >> 24) != 0) _bgSprite->draw();
    return;
  }
  BkCameraListRef list = get_cameras();
  if (!list) return;
  for (auto& camera : *list) {
    if (!camera || !camera->exists || !camera->visible) continue;
    if (BkG::renderBlit) {
      // Blended over what the state under it drew: a clear colour leaves it.
      camera->fill(_bgColor);
    } else {
      // Alpha is passed separately as a fraction: 0x80102030 fills with 0x102030 at 128/255, about
      // 0.5.
      camera->fill(_bgColor & 0x00FFFFFFu, camera->useBgAlphaBlending, ((_bgColor >> 24) & 0xFFu) / 255.0);
    }
  }
}

void BkSubState::draw() {
  drawBackground();
  BkState::draw();
}

void BkSubState::destroy() {
  BkState::destroy();
  openCallback = nullptr;
  closeCallback = nullptr;
  if (_bgSprite) _bgSprite->destroy();
  _bgSprite = nullptr;
  _parentState = nullptr;
  _destroyed = true;
}

void BkSubState::prepareReopen() {
  // A sub-state closed with destroySubStates off keeps its members and is not created again.
  if (!_destroyed) return;
  _destroyed = false;
  members = std::make_shared<Slots>();
  length = 0;
  _marker = 0;
  exists = true;
  _created = false;
  if (BkG::renderTile) {
    _bgSprite = rt::make<BkBGSprite>();
    // destroy leaves _bgColor alone, so the new sprite takes on the previous colour.
    set_bgColor(_bgColor);
  }
}

}  // namespace brindlekit
