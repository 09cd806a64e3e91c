/*
 * Keeps a camera's position, size, zoom, tint and visibility in step with the display objects that
 * show it. The setters store a value, work out what depends on it and push the result to
 * flashSprite, _scrollRect and either canvas or _flashBitmap; size and scale changes then go out
 * through the front end's cameraResized signal. Window pixels come from camera units through
 * windowScaleX and windowScaleY, and initialZoom is the scale at which the view offsets are zero.
 * construct() must run before the camera is used, update() advances it step by step, and destroy()
 * takes the display objects apart.
 */
#include "brindlekit/BkCamera.h"

#include <algorithm>

#include "brindlekit/BkG.h"
#include "brindlekit/system/scaleModes/BaseScaleMode.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/graphics/tile/BkDrawBaseItem.h"
#include "brindlekit/graphics/tile/BkDrawQuadsItem.h"
#include "brindlekit/graphics/tile/BkDrawTrianglesItem.h"
#include "brindlekit/system/frontEnds/CameraFrontEnd.h"
#include "brindlekit/util/BkDestroyUtil.h"
#include "brindlekit/util/BkSignal1.h"
#include "display/Bitmap.h"
#include "display/BitmapData.h"

namespace brindlekit {

BkCameraListRef BkCamera::defaultCameras;
double BkCamera::defaultZoom = 1.0;

BkCamera::BkCamera(int32_t x, int32_t y, int32_t width, int32_t height, double zoom)
    : targetOffset(BkPoint::get()),
      scroll(BkPoint::get()),
      followLead(BkPoint::get()),
      flashSprite(rt::make<display::Sprite>()),
      _scrollRect(rt::make<display::Sprite>()),
      _flashOffset(BkPoint::get()),
      _scrollTarget(BkPoint::get()),
      _point(BkPoint::get()),
      _bounds(BkRect::get()) {
  // Scales the default to the step rate: 1 at 60 steps per second, 0.5 at 120. The framerate is
  // read once here, so a later change to it does not reach this value.
  followLerp = 60.0 / BkG::updateFramerate;
  this->x = x;
  this->y = y;
  requestedWidth_ = width;
  requestedHeight_ = height;
  requestedZoom_ = zoom;
}

// The sizing steps announce the camera through the front end's signal, which
// takes a reference to it: that needs the object fully made.
void BkCamera::construct() {
  BkBasic::construct();
  updateFlashSpritePosition();
  set_width(requestedWidth_ < 1 ? BkG::width : requestedWidth_);
  set_height(requestedHeight_ < 1 ? BkG::height : requestedHeight_);

  _flashRect = display::Rectangle(0, 0, width, height);
  flashSprite->addChild(_scrollRect);
  // updateScrollRect edits an existing rectangle and returns early without one, so an empty one
  // has to be in place first.
  _scrollRect->setScrollRect(display::Rectangle());

  pixelPerfectRender = BkG::renderBlit;
  if (BkG::renderBlit) {
    createBlitObjects();
  } else {
    canvas = rt::make<display::Sprite>();
    _scrollRect->addChild(canvas);
  }
  // Comes after the canvas or bitmap is made, because the tint is stored on that object.
  set_color(0xFFFFFFFFu);

  initialZoom = requestedZoom_ == 0 ? defaultZoom : requestedZoom_;
  zoom = initialZoom;
  // initialZoom must be set by now, as the offsets are measured against it. Until this call scaleX
  // and scaleY are 0, and the offsets divide by them, so the ones from the sizing above carry no
  // meaning.
  setScale(zoom, zoom);

  updateScrollRect();
  updateFlashOffset();
  updateFlashSpritePosition();
  updateInternalSpritePositions();

  if (BkG::cameras) bgColor = BkG::cameras->get_bgColor();
}

// Defined here, where the includes complete types that the header merely forward-declares.
BkCamera::~BkCamera() = default;

void BkCamera::clearPools() {
  // Unlinked one by one: a long chain released at once would recurse as deep.
  while (_storageTilesHead) _storageTilesHead = rt::Ref<BkDrawQuadsItem>(_storageTilesHead->nextTyped);
  while (_storageTrianglesHead) {
    _storageTrianglesHead = rt::Ref<BkDrawTrianglesItem>(_storageTrianglesHead->nextTyped);
  }
  // blitTriangles makes these four again when it finds them null.
  drawVertices = nullptr;
  trianglesSprite = nullptr;
  renderPoint = nullptr;
  renderRect = nullptr;
}

// ---------------------------------------------------------------- geometry

void BkCamera::dispatchResized() {
  if (BkG::cameras && BkG::cameras->cameraResized) BkG::cameras->cameraResized->dispatch(rt::refOf(this));
}

// Half the width lost or gained by zooming, in camera units. With width 640 and initialZoom 1,
// scaleX 2 gives offset 160, right edge 480 and viewWidth 320; scaleX 0.5 gives -320, 960 and
// 1280. scaleX must not be 0.
void BkCamera::calcOffsetX() {
  viewOffsetX = (scaleX - initialZoom) * (width * 0.5) / scaleX;
  viewOffsetWidth = width - viewOffsetX;
  viewWidth = width - 2 * viewOffsetX;
}

void BkCamera::calcOffsetY() {
  viewOffsetY = (scaleY - initialZoom) * (height * 0.5) / scaleY;
  viewOffsetHeight = height - viewOffsetY;
  viewHeight = height - 2 * viewOffsetY;
}

// Leaves zoom alone, so a direct call can make the scale differ from it; set_zoom changes both.
// The total scales come first because the sprite placement reads them, and the signal goes last so
// listeners see finished values.
void BkCamera::setScale(double sx, double sy) {
  scaleX = sx;
  scaleY = sy;
  totalScaleX = scaleX * windowScaleX();
  totalScaleY = scaleY * windowScaleY();
  // With the view offsets of before this call, as the zoom is applied to them.
  if (BkG::renderBlit) applyBlitScale();
  calcOffsetX();
  calcOffsetY();
  updateScrollRect();
  updateInternalSpritePositions();
  dispatchResized();
}

// Returns the zoom in effect, so passing 0 returns defaultZoom.
double BkCamera::set_zoom(double value) {
  zoom = value == 0 ? defaultZoom : value;
  setScale(zoom, zoom);
  return zoom;
}

// A value below 1 or equal to the current width changes nothing and sends no signal, yet is still
// returned. flashSprite keeps its place until the next updateFlashSpritePosition, and a blit
// buffer keeps its size until checkResize.
int32_t BkCamera::set_width(int32_t value) {
  if (value > 0 && value != width) {
    width = value;
    calcOffsetX();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
  }
  return value;
}

int32_t BkCamera::set_height(int32_t value) {
  if (value > 0 && value != height) {
    height = value;
    calcOffsetY();
    updateFlashOffset();
    updateScrollRect();
    updateInternalSpritePositions();
    dispatchResized();
  }
  return value;
}

void BkCamera::setPosition(double px, double py) {
  set_x(px);
  set_y(py);
}

// Sends one signal per changed dimension, so a listener to the first sees the new width with the
// old height.
void BkCamera::setSize(int32_t w, int32_t h) {
  set_width(w);
  set_height(h);
}

// Passing the current scale back makes setScale read the window scale afresh. The flash offset
// also depends on it but is not covered by setScale.
void BkCamera::onResize() {
  updateFlashOffset();
  setScale(scaleX, scaleY);
}

double BkCamera::set_x(double value) {
  x = value;
  updateFlashSpritePosition();
  return value;
}

double BkCamera::set_y(double value) {
  y = value;
  updateFlashSpritePosition();
  return value;
}

void BkCamera::updateFlashSpritePosition() {
  if (!flashSprite) return;
  flashSprite->setX(x * windowScaleX() + _flashOffset->x());
  flashSprite->setY(y * windowScaleY() + _flashOffset->y());
}

// Half the camera's size in window pixels: width 640 at window scale 2 and initialZoom 1 gives
// 640. It uses initialZoom, not zoom, so zooming does not move the camera on screen.
void BkCamera::updateFlashOffset() {
  if (!_flashOffset) return;
  _flashOffset->set(width * 0.5 * windowScaleX() * initialZoom, height * 0.5 * windowScaleY() * initialZoom);
}

void BkCamera::updateScrollRect() {
  if (!_scrollRect) return;
  std::optional<display::Rectangle> rect = _scrollRect->scrollRect();
  if (!rect) return;
  rect->x = 0;
  rect->y = 0;
  rect->width = width * initialZoom * windowScaleX();
  rect->height = height * initialZoom * windowScaleY();
  // The rectangle above is a local copy, so the changes take effect when it is assigned back.
  _scrollRect->setScrollRect(rect);
  // Shifting by half the size puts the centre on flashSprite's origin, the point set_angle rotates
  // about.
  _scrollRect->setX(-0.5 * rect->width);
  _scrollRect->setY(-0.5 * rect->height);
}

void BkCamera::updateInternalSpritePositions() {
  if (_flashBitmap) {
    _flashBitmap->setX(0);
    _flashBitmap->setY(0);
  }
  if (!canvas) return;
  // Keeps the zoom centred: width 640, scaleX 2 and window scale 1 give -320, so camera x 160, the
  // view offset, lands on the left edge.
  canvas->setX((scaleX - initialZoom) * (width * -0.5) * windowScaleX());
  canvas->setY((scaleY - initialZoom) * (height * -0.5) * windowScaleY());
  canvas->setScaleX(totalScaleX);
  canvas->setScaleY(totalScaleY);
}

// ---------------------------------------------------------------- appearance

double BkCamera::set_alpha(double value) {
  alpha = std::clamp(value, 0.0, 1.0);
  if (display::DisplayObject* shown = shownObject()) shown->setAlpha(value);
  return value;
}

double BkCamera::set_angle(double value) {
  angle = value;
  if (flashSprite) flashSprite->setRotation(value);
  return value;
}

uint32_t BkCamera::set_color(uint32_t value) {
  color = value;
  display::DisplayObject* shown = shownObject();
  if (!shown) return value;
  // Starts from the object's current transform so its alpha multiplier and offsets survive. The
  // colour's top byte is not used; 0xFF8000FF gives red 128/255, green 0 and blue 1.
  display::ColorTransform transform = shown->colorTransformRef();
  transform.redMultiplier = ((value >> 16) & 0xFFu) / 255.0;
  transform.greenMultiplier = ((value >> 8) & 0xFFu) / 255.0;
  transform.blueMultiplier = (value & 0xFFu) / 255.0;
  shown->setColorTransform(transform);
  return value;
}

bool BkCamera::set_antialiasing(bool value) {
  antialiasing = value;
  // Blit drawing also reads the flag at each draw, so pixels already in the buffer keep their old
  // smoothing.
  if (_flashBitmap) _flashBitmap->smoothing = value;
  return value;
}

bool BkCamera::set_visible(bool value) {
  if (flashSprite) flashSprite->setVisible(value);
  return BkBasic::set_visible(value);
}

// ---------------------------------------------------------------- queries

bool BkCamera::containsPoint(const BkPoint& point, double w, double h) const {
  // With a view from 0 to 640, a box 16 wide at x -16 is outside and one at -15 is inside.
  return point.x() + w > viewOffsetX && point.x() < viewOffsetWidth && point.y() + h > viewOffsetY &&
         point.y() < viewOffsetHeight;
}

BkRect& BkCamera::transformRect(BkRect& rect) const {
  if (!BkG::renderBlit) return rect;
  // Changes the caller's rectangle in place. The offset goes before the scale: at width 640,
  // initialZoom 1 and zoom 0.5 the offset is -320, so x 0 becomes 320 and then 160.
  rect.offset(-viewOffsetX, -viewOffsetY);
  if (_useBlitMatrix) rect.set(rect.x * zoom, rect.y * zoom, rect.width * zoom, rect.height * zoom);
  return rect;
}

BkPoint& BkCamera::transformPoint(BkPoint& point) const {
  if (!BkG::renderBlit) return point;
  point.set(point.x() - viewOffsetX, point.y() - viewOffsetY);
  if (_useBlitMatrix) point.set(point.x() * zoom, point.y() * zoom);
  return point;
}

BkPoint& BkCamera::transformVector(BkPoint& vector) const {
  // A vector has no position, so the view offset is left out.
  if (BkG::renderBlit && _useBlitMatrix) vector.set(vector.x() * zoom, vector.y() * zoom);
  return vector;
}

display::DisplayObject& BkCamera::transformObject(display::DisplayObject& object) const {
  object.setScaleX(object.scaleX() * totalScaleX);
  object.setScaleY(object.scaleY() * totalScaleY);
  // The last term is the canvas shift from updateInternalSpritePositions. The object's own x is
  // not scaled, and a second call would apply scale and scroll again.
  object.setX(object.x() - scroll->x() * totalScaleX - 0.5 * width * (scaleX - initialZoom) * windowScaleX());
  object.setY(object.y() - scroll->y() * totalScaleY - 0.5 * height * (scaleY - initialZoom) * windowScaleY());
  return object;
}

// ---------------------------------------------------------------- lifecycle

void BkCamera::update(double elapsed) {
  if (target) updateFollow();
  updateScroll();
  updateFlash(elapsed);
  updateFade(elapsed);
  applyFilters();
  // Picks up a flash offset changed by a resize. Run after updateShake, it would overwrite any
  // move made to the sprite there.
  updateFlashSpritePosition();
  updateShake(elapsed);
}

void BkCamera::destroy() {
  if (flashSprite && _scrollRect) flashSprite->removeChild(_scrollRect);
  // Needs _scrollRect still set, to detach _flashBitmap from it.
  destroyBlitObjects();
  if (canvas) {
    if (_scrollRect) _scrollRect->removeChild(canvas);
    canvas->removeChildren();
    canvas = nullptr;
  }
  if (_headOfDrawStack) clearDrawStack();

  _bounds = nullptr;
  scroll = BkDestroyUtil::put(scroll);
  targetOffset = BkDestroyUtil::put(targetOffset);
  deadzone = BkDestroyUtil::put(deadzone);
  target = nullptr;
  flashSprite = nullptr;
  _scrollRect = nullptr;
  // The callbacks are dropped without being called, which releases whatever they captured.
  _fxFlashComplete = nullptr;
  _fxFadeComplete = nullptr;
  _fxShakeComplete = nullptr;
  BkBasic::destroy();
}

}  // namespace brindlekit

namespace brindlekit {

double BkCamera::windowScaleX() {
  // A missing scale mode counts as 0 and so ends up as 1, which keeps the result above zero for
  // callers that divide by it.
  const double s = BkG::scaleMode ? BkG::scaleMode->scale->x() : 0;
  return s > 0 ? s : 1.0;
}

double BkCamera::windowScaleY() {
  const double s = BkG::scaleMode ? BkG::scaleMode->scale->y() : 0;
  return s > 0 ? s : 1.0;
}

}  // namespace brindlekit
