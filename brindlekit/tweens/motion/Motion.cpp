/*
 * Ties a tween to an engine object: subclasses compute x and y, and this base copies them to the
 * object and holds it immovable from setObject until onEnd.
 */
#include "brindlekit/tweens/motion/Motion.h"

#include <cmath>

namespace brindlekit {

Motion* Motion::setObject(const rt::Ref<BkObject>& object) {
  _object = object;
  if (_object) {
    // The flag must be read before it is overwritten, as onEnd restores this copy.
    _wasObjectImmovable = _object->immovable;
    _object->set_immovable(true);
  }
  return this;
}

void Motion::postUpdate() {
  if (_object) _object->setPosition(x, y);
}

void Motion::update(double elapsed) {
  BkTween::update(elapsed);
  postUpdate();
}

void Motion::onEnd() {
  if (_object) _object->set_immovable(_wasObjectImmovable);
  BkTween::onEnd();
}

bool Motion::isTweenOf(const rt::Object* object, std::string_view field) const {
  // An empty field asks about the object as a whole; otherwise just x and y belong to a motion.
  return _object && _object.get() == object && (field.empty() || field == "x" || field == "y");
}

void Motion::destroy() {
  BkTween::destroy();
  _object = nullptr;
}

double Motion::durationFromSpeed(double length, double speed) {
  const double seconds = length / speed;
  return std::isfinite(seconds) && seconds >= 0 ? seconds : 0;
}

}  // namespace brindlekit
