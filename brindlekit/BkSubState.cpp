#include "brindlekit/BkSubState.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"

namespace brindlekit {

BkSubState::BkSubState(uint32_t bgColor) : BkState() { _bgColor = bgColor; }

void BkSubState::construct() {
  BkState::construct();
  set_bgColor(_bgColor);
}

void BkSubState::close() {
  if (_parentState && _parentState->subState.get() == this) _parentState->closeSubState();
}

uint32_t BkSubState::get_bgColor() const { return _bgColor; }

uint32_t BkSubState::set_bgColor(uint32_t color) {
  _bgColor = color;
  return color;
}

void BkSubState::drawBackground() {
  BkCameraListRef list = get_cameras();
  if (!list) return;
  for (auto& camera : *list) {
    if (camera && camera->exists && camera->visible) {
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
  _parentState = nullptr;
  _destroyed = true;
}

void BkSubState::prepareReopen() {
  if (!_destroyed) return;
  _destroyed = false;
  members = std::make_shared<Slots>();
  length = 0;
  _marker = 0;
  exists = true;
  _created = false;
}

}  // namespace brindlekit
