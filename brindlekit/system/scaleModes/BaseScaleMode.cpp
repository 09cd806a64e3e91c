/*
 * Fits the game into a window in a fixed order: the logical size goes back to its initial values,
 * then come the game size, the device size, the scale with the offsets, and last the game object's
 * position. Each step reads what earlier ones stored, so they cannot be swapped freely. A subclass
 * changes the fit by overriding updateGameSize alone.
 */
#include "brindlekit/system/scaleModes/BaseScaleMode.h"

#include <cmath>

#include "brindlekit/BkG.h"
#include "brindlekit/BkGame.h"

namespace brindlekit {

namespace {
// Spare room split evenly, the odd pixel going to the far side.
double centred(double device, double game) { return static_cast<int32_t>(std::ceil((device - game) * 0.5)); }
}  // namespace

BaseScaleMode::~BaseScaleMode() = default;

void BaseScaleMode::onMeasure(int32_t width, int32_t height) {
  BkG::width = BkG::initialWidth;
  BkG::height = BkG::initialHeight;
  updateGameSize(width, height);
  updateDeviceSize(width, height);
  updateScaleOffset();
  updateGamePosition();
}

void BaseScaleMode::updateGameSize(int32_t width, int32_t height) { gameSize->set(width, height); }

void BaseScaleMode::updateDeviceSize(int32_t width, int32_t height) { deviceSize->set(width, height); }

// Needs gameSize and deviceSize to be current. A 640-wide game at zoom 2 shown 1920 pixels wide
// gets 1920 / (640 * 2) = 1.5.
void BaseScaleMode::updateScaleOffset() {
  scale->set(gameSize->x() / (static_cast<double>(BkG::width) * BkG::initialZoom),
             gameSize->y() / (static_cast<double>(BkG::height) * BkG::initialZoom));
  updateOffsetX();
  updateOffsetY();
}

void BaseScaleMode::updateOffsetX() {
  switch (horizontalAlign) {
    case BkHorizontalAlign::LEFT:
      offset->set_x(0);
      break;
    case BkHorizontalAlign::CENTER:
      // A 600-pixel game in an 801-pixel window gives 201 * 0.5 = 100.5, rounded up to an offset
      // of 101.
      offset->set_x(centred(deviceSize->x(), gameSize->x()));
      break;
    case BkHorizontalAlign::RIGHT:
      offset->set_x(deviceSize->x() - gameSize->x());
      break;
  }
}

void BaseScaleMode::updateOffsetY() {
  switch (verticalAlign) {
    case BkVerticalAlign::TOP:
      offset->set_y(0);
      break;
    case BkVerticalAlign::CENTER:
      offset->set_y(centred(deviceSize->y(), gameSize->y()));
      break;
    case BkVerticalAlign::BOTTOM:
      offset->set_y(deviceSize->y() - gameSize->y());
      break;
  }
}

void BaseScaleMode::updateGamePosition() {
  if (!BkG::game) return;
  BkG::game->setX(offset->x());
  BkG::game->setY(offset->y());
}

BkHorizontalAlign BaseScaleMode::set_horizontalAlign(BkHorizontalAlign value) {
  horizontalAlign = value;
  // Without an offset point the alignment is only stored; otherwise just this axis is recomputed
  // from the last measured sizes.
  if (offset) {
    updateOffsetX();
    updateGamePosition();
  }
  return value;
}

BkVerticalAlign BaseScaleMode::set_verticalAlign(BkVerticalAlign value) {
  verticalAlign = value;
  if (offset) {
    updateOffsetY();
    updateGamePosition();
  }
  return value;
}

}  // namespace brindlekit
