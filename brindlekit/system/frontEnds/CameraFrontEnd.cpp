/*
 * Keeps three things in step for the game's cameras: the ordered list, the default draw targets,
 * and the sprites placed under the game object or `container`. add and remove update all three and
 * dispatch their signal last; reset is built from those two. A drawn frame runs lock, the state's
 * drawing, render and unlock in that order, and each of these passes over cameras that do not
 * exist or are not visible. BkG::renderBlit and BkG::renderTile decide which parts of the frame do
 * work.
 */
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>
#include <memory>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/BkGraphic.h"
#include "brindlekit/graphics/tile/BkDrawBaseItem.h"
#include "brindlekit/graphics/tile/BkGraphicsShader.h"
#include "brindlekit/util/BkSignal1.h"
#include "display/Sprite.h"

namespace brindlekit {

CameraFrontEnd::CameraFrontEnd()
    : defaults(std::make_shared<BkCameraList>()),
      cameraAdded(rt::make<BkSignal1>()),
      cameraRemoved(rt::make<BkSignal1>()),
      cameraResized(rt::make<BkSignal1>()) {
  // Both names share one list object, so later changes to `defaults` show through the static
  // without assigning it again.
  BkCamera::defaultCameras = defaults;
  BkSprite::drawOnCameras = &BkCamera::drawSprite;
  BkGraphic::shaderFactory = [] { return rt::Ref<rt::Object>(rt::make<BkGraphicsShader>()); };
}

CameraFrontEnd::~CameraFrontEnd() {
  // The pooled items hold shaders and vectors; they go with the cameras, and
  // so does the camera side of drawing.
  BkCamera::clearPools();
  BkSprite::drawOnCameras = nullptr;
  BkGraphic::shaderFactory = nullptr;
}

// May be null when there is neither a container nor a game; add and remove then leave the display
// tree alone.
display::DisplayObjectContainer* CameraFrontEnd::displayParent() const {
  if (container) return container.get();
  return BkG::game;
}

int CameraFrontEnd::cameraInsertIndex(display::DisplayObjectContainer& parent) const {
  // In the game object: right below its input layer.
  if (BkG::game && &parent == BkG::game && BkG::game->_inputContainer) {
    const int input = parent.getChildIndex(BkG::game->_inputContainer.get());
    // A negative index means the input layer is not a child here, so the scan of camera sprites
    // below decides instead.
    if (input >= 0) return input;
  }
  // Sprites at child indices 1 and 4 give 5; with no camera sprite in this parent the answer stays
  // 0, the bottom.
  int index = 0;
  for (const rt::Ref<BkCamera>& camera : list) {
    if (!camera || !camera->flashSprite) continue;
    const int at = parent.getChildIndex(camera->flashSprite.get());
    if (at >= 0) index = std::max(index, at + 1);
  }
  return index;
}

rt::Ref<BkCamera> CameraFrontEnd::add(const rt::Ref<BkCamera>& camera, bool defaultDrawTarget) {
  if (!camera) return camera;
  display::DisplayObjectContainer* parent = displayParent();
  // Placed before the camera is listed, so the index comes from the cameras already there.
  if (parent && camera->flashSprite) parent->addChildAt(camera->flashSprite, cameraInsertIndex(*parent));
  list.push_back(camera);
  if (defaultDrawTarget) defaults->push_back(camera);
  camera->ID = static_cast<int32_t>(list.size()) - 1;
  cameraAdded->dispatch(camera);
  return camera;
}

void CameraFrontEnd::remove(const rt::Ref<BkCamera>& camera, bool destroy) {
  if (!camera) return;
  auto found = std::find(list.begin(), list.end(), camera);
  if (found == list.end()) return;
  display::DisplayObjectContainer* parent = displayParent();
  if (parent && camera->flashSprite && parent->contains(camera->flashSprite.get())) {
    parent->removeChild(camera->flashSprite);
  }
  list.erase(found);
  auto asDefault = std::find(defaults->begin(), defaults->end(), camera);
  if (asDefault != defaults->end()) defaults->erase(asDefault);
  // Closes the gap in tile mode: after index 1 of three cameras is removed, the camera with ID 2
  // gets ID 1.
  if (BkG::renderTile) {
    for (std::size_t i = 0; i < list.size(); ++i) {
      if (list[i]) list[i]->ID = static_cast<int32_t>(i);
    }
  }
  // Listeners of cameraRemoved receive a camera that is already off the list and, when asked for,
  // destroyed.
  if (destroy) camera->destroy();
  cameraRemoved->dispatch(camera);
}

void CameraFrontEnd::reset(rt::Ref<BkCamera> newCamera) {
  while (!list.empty()) {
    // A copy, not a reference to list.front(): the erase inside remove shifts the next camera into
    // that slot, and remove would then destroy the wrong one.
    rt::Ref<BkCamera> first = list.front();
    remove(first, true);
  }
  if (!newCamera) newCamera = rt::make<BkCamera>(0, 0, BkG::width, BkG::height);
  // Listeners of cameraAdded run inside add, before BkG::camera is switched to the new camera.
  BkG::camera = add(newCamera, true);
  newCamera->ID = 0;
  BkCamera::defaultCameras = defaults;
}

void CameraFrontEnd::setDefaultDrawTarget(const rt::Ref<BkCamera>& camera, bool value) {
  if (std::find(list.begin(), list.end(), camera) == list.end()) return;
  auto found = std::find(defaults->begin(), defaults->end(), camera);
  // The two checks make repeated calls harmless: a camera already in the wanted state is neither
  // added twice nor erased. One switched on again goes to the end.
  if (value && found == defaults->end()) defaults->push_back(camera);
  if (!value && found != defaults->end()) defaults->erase(found);
}

void CameraFrontEnd::update(double elapsed) {
  // Index walk: a camera's update may add cameras.
  for (std::size_t i = 0; i < list.size(); ++i) {
    BkCamera* camera = list[i].get();
    if (camera && camera->exists && camera->active) camera->update(elapsed);
  }
}

void CameraFrontEnd::resize() {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->onResize();
  }
}

void CameraFrontEnd::lock() {
  if (BkG::renderTile) BkDrawBaseItem::drawCalls = 0;
  for (std::size_t i = 0; i < list.size(); ++i) {
    BkCamera* camera = list[i].get();
    if (!usable(camera)) continue;
    // Last frame's content is dealt with before the background is filled, so the fill is what the
    // state's drawing lands on.
    if (BkG::renderBlit) {
      camera->checkResize();
    } else {
      camera->clearDrawStack();
    }
    camera->fillBackground();
  }
}

void CameraFrontEnd::render() {
  if (!BkG::renderTile) return;
  for (std::size_t i = 0; i < list.size(); ++i) {
    BkCamera* camera = list[i].get();
    if (usable(camera)) camera->render();
  }
}

void CameraFrontEnd::unlock() {
  for (std::size_t i = 0; i < list.size(); ++i) {
    BkCamera* camera = list[i].get();
    if (!usable(camera)) continue;
    camera->drawFX();
    if (BkG::renderBlit && camera->screen) camera->screen->dirty = true;
  }
}

// The same callback goes to each camera, so two cameras receive it twice. Like fade and shake,
// this relies on the list holding no null entries; add turns null away.
void CameraFrontEnd::flash(uint32_t color, double duration, BkCamera::Callback onComplete, bool force) {
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->flash(color, duration, onComplete, force);
}

void CameraFrontEnd::fade(uint32_t color, double duration, bool fadeIn, BkCamera::Callback onComplete, bool force) {
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->fade(color, duration, fadeIn, onComplete, force);
}

void CameraFrontEnd::shake(double intensity, double duration, BkCamera::Callback onComplete, bool force,
                           std::optional<BkAxes> axes) {
  for (std::size_t i = 0; i < list.size(); ++i) list[i]->shake(intensity, duration, onComplete, force, axes);
}

// Reads the current camera only, while the setter writes to every listed one.
uint32_t CameraFrontEnd::get_bgColor() const { return BkG::camera ? BkG::camera->bgColor : 0xFF000000u; }

uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
  for (std::size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->bgColor = color;
  }
  return color;
}

}  // namespace brindlekit
