/*
 * Keeps an object's position, scale and rotation and turns them into matrices. Walking the parent
 * chain gives the stage-space matrix, both point conversions and the root. Stage changes come in
 * through setStage, which sends the events, or forgetParentAndStage, which sends none.
 */
#include "display/DisplayObject.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "display/DisplayObjectContainer.h"
#include "display/Stage.h"

namespace display {

void DisplayObject::setRotation(double degrees) { rotation_ = degrees; }

void DisplayObject::setAlpha(double v) { alpha_ = std::isnan(v) ? 0.0 : std::clamp(v, 0.0, 1.0); }

Matrix DisplayObject::localMatrix() const {
  const double radians = rotation_ * std::numbers::pi / 180.0;
  const double cs = rotation_ == 0 ? 1.0 : std::cos(radians);
  const double sn = rotation_ == 0 ? 0.0 : std::sin(radians);
  return Matrix(cs * scaleX_, sn * scaleX_, -sn * scaleY_, cs * scaleY_, x_, y_);
}

void DisplayObject::setLocalMatrix(const Matrix& m) {
  x_ = m.tx;
  y_ = m.ty;
  // Scales are the lengths of the matrix's two axis vectors and the angle is that of the first: a
  // = 0, b = 2 gives scaleX 2, rotation 90.
  scaleX_ = std::sqrt(m.a * m.a + m.b * m.b);
  scaleY_ = std::sqrt(m.c * m.c + m.d * m.d);
  rotation_ = std::atan2(m.b, m.a) * 180.0 / std::numbers::pi;
}

Matrix DisplayObject::concatenatedMatrix() const {
  Matrix m;
  for (const DisplayObject* o = this; o; o = o->parent_) {
    // The scroll shift is in the object's own coordinates, so it must come before its local
    // matrix.
    if (o->scrollRect_) m.translate(-o->scrollRect_->x, -o->scrollRect_->y);
    m.concat(o->localMatrix());
  }
  return m;
}

Point DisplayObject::localToGlobal(const Point& p) const { return concatenatedMatrix().transformPoint(p.x, p.y); }

Point DisplayObject::globalToLocal(const Point& p) const {
  Matrix m = concatenatedMatrix();
  // A zero scale anywhere up the chain cannot be inverted; the result is then a default Point.
  if (!m.invert()) return Point();
  return m.transformPoint(p.x, p.y);
}

DisplayObject* DisplayObject::root() const {
  const DisplayObject* o = this;
  while (o->parent_) o = o->parent_;
  return const_cast<DisplayObject*>(o);
}

EventDispatcher* DisplayObject::eventParent() const { return parent_; }

void DisplayObject::forgetParentAndStage() {
  parent_ = nullptr;
  stage_ = nullptr;
}

void DisplayObject::setStage(Stage* stage) {
  if (stage_ == stage) return;
  if (stage_) {
    // Sent while stage_ still holds the old stage, so listeners can reach it.
    Event removed(Event::REMOVED_FROM_STAGE);
    dispatchEvent(removed);
  }
  stage_ = stage;
  if (stage_) {
    Event added(Event::ADDED_TO_STAGE);
    dispatchEvent(added);
  }
}

}  // namespace display
