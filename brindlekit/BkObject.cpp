#include "brindlekit/BkObject.h"

#include <bit>
#include <cmath>
#include <cstdint>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkSprite.h"
#include "brindlekit/math/BkPixelSnap.h"
#include "brindlekit/math/BkVelocity.h"
#include "brindlekit/util/BkPath.h"
#include "brindlekit/util/BkDestroyUtil.h"
#include "brindlekit/util/BkExactType.h"
#include "brindlekit/util/BkPrefetch.h"
#include "runtime/Dynamic.h"

namespace brindlekit {

bool BkObject::defaultPixelPerfectPosition = false;
double BkObject::SEPARATE_BIAS = 4.0;

BkObject::BkObject(double x, double y, double width, double height) : x(x), y(y), width(width), height(height) {}

BkObject::~BkObject() {
  // The path may live on elsewhere; it must not move a freed object.
  if (path && path->object == this) path->object = nullptr;
}

const rt::Ref<BkPath>& BkObject::set_path(const rt::Ref<BkPath>& value) {
  if (value == path) return path;
  if (path) path->object = nullptr;
  if (value) value->object = this;
  path = value;
  return path;
}

void BkObject::construct() {
  BkBasic::construct();
  // The constructor stored the values; run them through the setters so a
  // subclass sees its initial position and size.
  set_x(x);
  set_y(y);
  set_width(width);
  set_height(height);
  initVars();
}

void BkObject::initVars() {
  brindlekitType = KIND_OBJECT;
  pixelPerfectPosition = defaultPixelPerfectPosition;
  // Points made in a row lie side by side (BkPoint's cell store): the
  // update's five first, then the scroll factor, which the draw reads with
  // the points a sprite makes next.
  last = BkPoint::get(x, y);
  velocity = BkPoint::get();
  acceleration = BkPoint::get();
  drag = BkPoint::get();
  maxVelocity = BkPoint::get(10000, 10000);
  scrollFactor = BkPoint::get(1, 1);
}

void BkObject::destroy() {
  BkBasic::destroy();
  velocity = BkDestroyUtil::put(velocity);
  acceleration = BkDestroyUtil::put(acceleration);
  drag = BkDestroyUtil::put(drag);
  maxVelocity = BkDestroyUtil::put(maxVelocity);
  scrollFactor = BkDestroyUtil::put(scrollFactor);
  last = BkDestroyUtil::put(last);
  _point = BkDestroyUtil::put(_point);
  _rect = BkDestroyUtil::put(_rect);
}

namespace {

// Whether the object's position and angle setters are the engine's own:
// BkObject's only store, and BkSprite's angle setter only adds work when
// the angle changes. Other classes (a game's sprites) may react to every
// call, so their motion goes through each setter call as written.
bool hasEngineSetters(const BkObject& object) {
  return isExactly<BkSprite>(object) || isExactly<BkObject>(object);
}

// The point's set, without a call for a plain point (BkPoint::set is inline).
void setPoint(BkPoint& point, double x, double y) {
  if (isExactly<BkPoint>(point)) {
    point.BkPoint::set(x, y);
  } else {
    point.set(x, y);
  }
}

// The step through the calls it may take, in their order: out of line, so
// that the common step in update needs no stack frame.
[[gnu::noinline]] void recordAndMove(BkObject& object, double elapsed) {
  setPoint(*object.last, object.x, object.y);
  if (object.path && object.path->active) object.path->update(elapsed);
  if (object.moves) object.updateMotion(elapsed);
}

}  // namespace

// The common step is inlined (stepWithoutCalls); recordAndMove stays out of
// line, so that the common step needs no stack frame.
void BkObject::update(double elapsed) {
  // A destroyed object has given its points back; it does not move again.
  if (!last) return;
  if (hasEngineSetters(*this) && stepWithoutCalls(elapsed)) return;
  recordAndMove(*this, elapsed);
  wasTouching = touching;
  touching = NONE;
}

void BkObject::updateMotion(double elapsed) {
  // Half of the velocity change before the position step and half after, so
  // the position moves with the mean of the old and the new velocity.
  double delta = isAtAngularRest() ? 0.0
                                   : 0.5 * (BkVelocity::computeVelocity(angularVelocity, angularAcceleration,
                                                                        angularDrag, maxAngular, elapsed) -
                                            angularVelocity);
  angularVelocity += delta;
  const double newAngle = angle + angularVelocity * elapsed;
  const bool engineSetters = hasEngineSetters(*this);
  // The engine's angle setters given the very same value change nothing.
  if (!engineSetters || !sameAngle(newAngle, angle)) set_angle(newAngle);
  angularVelocity += delta;

  if (engineSetters && isPlainPoint(*velocity)) {
    moveWithKnownSetters(elapsed);
    return;
  }

  delta = 0.5 * (BkVelocity::computeVelocity(velocity->x(), acceleration->x(), drag->x(), maxVelocity->x(), elapsed) -
                 velocity->x());
  velocity->set_x(velocity->x() + delta);
  double step = velocity->x() * elapsed;
  velocity->set_x(velocity->x() + delta);
  set_x(x + step);

  delta = 0.5 * (BkVelocity::computeVelocity(velocity->y(), acceleration->y(), drag->y(), maxVelocity->y(), elapsed) -
                 velocity->y());
  velocity->set_y(velocity->y() + delta);
  step = velocity->y() * elapsed;
  velocity->set_y(velocity->y() + delta);
  set_y(y + step);
}

void BkObject::setPosition(double newX, double newY) {
  set_x(newX);
  set_y(newY);
}

void BkObject::setSize(double newWidth, double newHeight) {
  set_width(newWidth);
  set_height(newHeight);
}

void BkObject::reset(double newX, double newY) {
  touching = NONE;
  wasTouching = NONE;
  setPosition(newX, newY);
  if (last) last->set(x, y);
  if (velocity) velocity->set(0, 0);
  revive();
}

double BkObject::set_x(double value) { return x = value; }
double BkObject::set_y(double value) { return y = value; }
double BkObject::set_width(double value) { return width = value; }
double BkObject::set_height(double value) { return height = value; }
double BkObject::get_width() const { return width; }
double BkObject::get_height() const { return height; }
double BkObject::set_angle(double value) { return angle = value; }
bool BkObject::set_moves(bool value) { return moves = value; }
bool BkObject::set_immovable(bool value) { return immovable = value; }

bool BkObject::set_solid(bool value) {
  allowCollisions = value ? ANY : NONE;
  return value;
}

bool BkObject::set_pixelPerfectRender(std::optional<bool> value) {
  pixelPerfectRender = value;
  return value.value_or(false);
}

rt::Ref<BkPoint> BkObject::getPosition(rt::Ref<BkPoint> point) const {
  if (!point) point = BkPoint::get();
  point->set(x, y);
  return point;
}

rt::Ref<BkPoint> BkObject::getMidpoint(rt::Ref<BkPoint> point) const {
  if (!point) point = BkPoint::get();
  point->set(x + get_width() * 0.5, y + get_height() * 0.5);
  return point;
}

rt::Ref<BkRect> BkObject::getHitbox(rt::Ref<BkRect> rect) const {
  if (!rect) rect = BkRect::get();
  rect->set(x, y, get_width(), get_height());
  return rect;
}

rt::Ref<BkPoint> BkObject::getScreenPosition(rt::Ref<BkPoint> point, BkCamera* camera) {
  if (!point) point = BkPoint::get();
  if (!camera) camera = BkG::camera.get();
  // Worked out first and written once: this runs per sprite, camera and frame.
  double screenX = x;
  double screenY = y;
  if (pixelPerfectPosition) {
    screenX = floorToInt(screenX);
    screenY = floorToInt(screenY);
  }
  if (camera && camera->scroll && scrollFactor) {
    screenX -= camera->scroll->x() * scrollFactor->x();
    screenY -= camera->scroll->y() * scrollFactor->y();
  }
  point->set(screenX, screenY);
  return point;
}

bool BkObject::overlapsPoint(const rt::Ref<BkPoint>& point, bool inScreenSpace, BkCamera* camera) {
  if (!point) return false;
  double px = point->x();
  double py = point->y();
  double left = x;
  double top = y;
  if (inScreenSpace) {
    if (!camera) camera = BkG::camera.get();
    if (!camera || !_point) {
      point->putWeak();
      return false;
    }
    if (camera->scroll) {
      px -= camera->scroll->x();
      py -= camera->scroll->y();
    }
    getScreenPosition(_point, camera);
    left = _point->x();
    top = _point->y();
  }
  point->putWeak();
  return px >= left && px < left + get_width() && py >= top && py < top + get_height();
}

bool BkObject::isOnScreen(BkCamera* camera) {
  if (!camera) camera = BkG::camera.get();
  if (!camera || !_point) return false;
  getScreenPosition(_point, camera);
  return _point->x() + get_width() > camera->viewOffsetX && _point->x() < camera->viewOffsetWidth &&
         _point->y() + get_height() > camera->viewOffsetY && _point->y() < camera->viewOffsetHeight;
}

const rt::Ref<BkRect>& BkObject::getBoundingBox(BkCamera& camera) {
  getScreenPosition(_point, &camera);
  _rect->set(_point->x(), _point->y(), get_width(), get_height());
  camera.transformRect(*_rect);
  if (isPixelPerfectRender(&camera)) {
    _rect->set(floorToInt(_rect->x), floorToInt(_rect->y), floorToInt(_rect->width), floorToInt(_rect->height));
  }
  return _rect;
}

bool BkObject::isPixelPerfectRender(BkCamera* camera) const {
  if (pixelPerfectRender) return *pixelPerfectRender;
  if (!camera) camera = BkG::camera.get();
  return camera && camera->pixelPerfectRender;
}

bool BkObject::inWorldBounds() const {
  if (!BkG::worldBounds) return false;
  const BkRect& bounds = *BkG::worldBounds;
  return x + get_width() > bounds.x && x < bounds.x + bounds.width && y + get_height() > bounds.y &&
         y < bounds.y + bounds.height;
}

BkObject& BkObject::screenCenter(BkAxes axes) {
  if (axes != BkAxes::Y) set_x(BkG::width * 0.5 - get_width() * 0.5);
  if (axes != BkAxes::X) set_y(BkG::height * 0.5 - get_height() * 0.5);
  return *this;
}

void BkObject::hurt(double damage) {
  health -= damage;
  if (health <= 0) kill();
}

std::string BkObject::toString() const {
  auto number = [](double value) { return rt::Dynamic::floatToString(value); };
  std::string text = "(x: " + number(x) + " | y: " + number(y) + " | w: " + number(get_width()) +
                     " | h: " + number(get_height()) + " | visible: " + (visible ? "true" : "false") +
                     " | velocity: ";
  text += velocity ? velocity->toString() : "null";
  return text + ")";
}

}  // namespace brindlekit
