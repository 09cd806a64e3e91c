// Following a target within a dead zone, and clamping the scroll to bounds.
#include <algorithm>
#include <cmath>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkSprite.h"

namespace brindlekit {

namespace {

// The largest lerp: at or above it the scroll jumps to the scroll target.
double fullLerp() { return 60.0 / BkG::updateFramerate; }

}  // namespace

// The upper limit depends on the update rate: 1 at 60 updates a second, 2 at 30, 0.5 at 120.
// updateFollow multiplies by the inverse, so the limit stands for the whole distance.
double BkCamera::set_followLerp(double value) {
  followLerp = std::clamp(value, 0.0, fullLerp());
  return followLerp;
}

void BkCamera::follow(const rt::Ref<BkObject>& newTarget, std::optional<BkCameraFollowStyle> newStyle,
                      std::optional<double> lerp) {
  style = newStyle.value_or(BkCameraFollowStyle::LOCKON);
  target = newTarget;
  set_followLerp(lerp.value_or(fullLerp()));
  // Forgets the former target's position, so the next updateFollow measures a movement of 0 and
  // not the jump between two targets.
  _lastTargetPosition = nullptr;

  const double w = width;
  const double h = height;
  switch (*style) {
    case BkCameraFollowStyle::LOCKON: {
      const double tw = target ? target->get_width() : 0;
      const double th = target ? target->get_height() : 0;
      // The zone has the target's size and sits a quarter of the target's height above centre: a
      // 640x480 view and a 16x32 target give x 312, y 216.
      deadzone = BkRect::get((w - tw) / 2, (h - th) / 2 - th / 4, tw, th);
      break;
    }
    case BkCameraFollowStyle::PLATFORMER: {
      const double zw = w / 8;
      const double zh = h / 3;
      // A 640x480 view gives a zone of 80x160 at x 280, y 120; a centred one would be at y 160.
      deadzone = BkRect::get((w - zw) / 2, (h - zh) / 2 - zh / 4, zw, zh);
      break;
    }
    case BkCameraFollowStyle::TOPDOWN: {
      const double s = std::max(w, h) / 4;
      deadzone = BkRect::get((w - s) / 2, (h - s) / 2, s, s);
      break;
    }
    case BkCameraFollowStyle::TOPDOWN_TIGHT: {
      const double s = std::max(w, h) / 8;
      deadzone = BkRect::get((w - s) / 2, (h - s) / 2, s, s);
      break;
    }
    case BkCameraFollowStyle::SCREEN_BY_SCREEN:
      // updateFollow does not use this zone's edges in this style, but it must exist, because a
      // null deadzone means centring on the target.
      deadzone = BkRect::get(0, 0, w, h);
      break;
    case BkCameraFollowStyle::NO_DEAD_ZONE:
      deadzone = nullptr;
      break;
  }
}

void BkCamera::focusOn(const rt::Ref<BkPoint>& point) {
  if (!point) return;
  scroll->set(point->x() - width * 0.5, point->y() - height * 0.5);
  point->putWeak();
}

void BkCamera::updateFollow() {
  if (!target) return;
  if (!deadzone) {
    target->getMidpoint(_point);
    _point->addPointWeak(targetOffset);
    focusOn(_point);
    return;
  }

  const double tx = target->x + targetOffset->x();
  const double ty = target->y + targetOffset->y();
  if (style == BkCameraFollowStyle::SCREEN_BY_SCREEN) {
    // One screen per axis per step, compared with where the view is now.
    if (tx >= scroll->x() + width) {
      _scrollTarget->set_x(_scrollTarget->x() + width);
    } else if (tx < scroll->x()) {
      _scrollTarget->set_x(_scrollTarget->x() - width);
    }
    if (ty >= scroll->y() + height) {
      _scrollTarget->set_y(_scrollTarget->y() + height);
    } else if (ty < scroll->y()) {
      _scrollTarget->set_y(_scrollTarget->y() - height);
    }
  } else {
    // The zone is relative to the view, so each edge is the scroll at which the target touches
    // that side. With a zone at x 280, 80 wide, and a target at 500, 16 wide, the scroll target is
    // held between 156 and 220 and rests anywhere inside.
    double edge = tx - deadzone->x;
    if (_scrollTarget->x() > edge) _scrollTarget->set_x(edge);
    edge = tx + target->get_width() - deadzone->x - deadzone->width;
    if (_scrollTarget->x() < edge) _scrollTarget->set_x(edge);
    edge = ty - deadzone->y;
    if (_scrollTarget->y() > edge) _scrollTarget->set_y(edge);
    edge = ty + target->get_height() - deadzone->y - deadzone->height;
    if (_scrollTarget->y() < edge) _scrollTarget->set_y(edge);
  }

  if (dynamic_cast<BkSprite*>(target.get())) {
    // The first step after follow() only records the position. Later, a movement of 5 with a lead
    // of 2 pushes the scroll target 10 further.
    if (!_lastTargetPosition) _lastTargetPosition = BkPoint::get(target->x, target->y);
    _scrollTarget->set_x(_scrollTarget->x() + (target->x - _lastTargetPosition->x()) * followLead->x());
    _scrollTarget->set_y(_scrollTarget->y() + (target->y - _lastTargetPosition->y()) * followLead->y());
    _lastTargetPosition->set(target->x, target->y);
  }

  if (followLerp >= fullLerp()) {
    scroll->set(_scrollTarget->x(), _scrollTarget->y());
  } else {
    const double fraction = followLerp * BkG::updateFramerate / 60.0;
    scroll->set_x(scroll->x() + (_scrollTarget->x() - scroll->x()) * fraction);
    scroll->set_y(scroll->y() + (_scrollTarget->y() - scroll->y()) * fraction);
  }
}

void BkCamera::snapToTarget() {
  updateFollow();
  scroll->set(_scrollTarget->x(), _scrollTarget->y());
}

void BkCamera::updateScroll() {
  if (!scroll) return;
  const double z = zoom / BkG::initialZoom;
  // The share of the view that zooming hides on each side. At z = 2 it is 0.25, so a camera 640
  // wide may scroll to 160 below minScrollX; below z = 1 it is negative and the limits tighten.
  const double m = (z - 1) / (2 * z);
  if (minScrollX) scroll->set_x(std::max(scroll->x(), *minScrollX - width * m));
  // Applied after the minimum, so the maximum wins when the bounds are narrower than the view: 0
  // to 400 with width 640 at z = 1 ends at -240.
  if (maxScrollX) scroll->set_x(std::min(scroll->x(), *maxScrollX + width * m - width));
  if (minScrollY) scroll->set_y(std::max(scroll->y(), *minScrollY - height * m));
  if (maxScrollY) scroll->set_y(std::min(scroll->y(), *maxScrollY + height * m - height));
}

void BkCamera::setScrollBounds(std::optional<double> minX, std::optional<double> maxX, std::optional<double> minY,
                               std::optional<double> maxY) {
  minScrollX = minX;
  maxScrollX = maxX;
  minScrollY = minY;
  maxScrollY = maxY;
  updateScroll();
}

void BkCamera::setScrollBoundsRect(double bx, double by, double bw, double bh, bool updateWorld) {
  if (updateWorld && BkG::worldBounds) BkG::worldBounds->set(bx, by, bw, bh);
  setScrollBounds(bx, bx + bw, by, by + bh);
}

// Takes over the bounds, target and dead zone, but not style or lerp. The target is shared while
// the zone's numbers are copied; without a target this camera's zone stays as it was.
BkCamera& BkCamera::copyFrom(const BkCamera& camera) {
  setScrollBounds(camera.minScrollX, camera.maxScrollX, camera.minScrollY, camera.maxScrollY);
  target = camera.target;
  if (target) {
    if (!camera.deadzone) {
      deadzone = nullptr;
    } else {
      if (!deadzone) deadzone = BkRect::get();
      deadzone->set(camera.deadzone->x, camera.deadzone->y, camera.deadzone->width, camera.deadzone->height);
    }
  }
  return *this;
}

}  // namespace brindlekit
