/*
 * Converts a pointer's global screen position into screen, world and camera-view coordinates and
 * tests it against objects and groups. A new position is stored by setGlobalScreenPositionUnsafe,
 * and updatePositions derives screenX, screenY, x and y from it through BkG::camera, so those four
 * go stale when the camera moves until it runs again. The static _cachedPoint is scratch space
 * shared by all pointers: read it before calling anything that may write it.
 */
#include "brindlekit/input/BkPointer.h"

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"
#include "brindlekit/BkObject.h"
#include "brindlekit/BkTypedGroupBase.h"
#include "brindlekit/math/Int32.h"
#include "brindlekit/util/BkDebugText.h"

namespace brindlekit {

rt::Ref<BkPoint> BkPointer::_cachedPoint;

void BkPointer::initStatics() {
  if (!_cachedPoint) _cachedPoint = rt::make<BkPoint>(0, 0);
}

// The result can still be null when there is no default camera, so callers check it again.
BkCamera* BkPointer::resolveCamera(BkCamera* camera) { return camera ? camera : BkG::camera.get(); }

// With zoom 2, initialZoom 1, width 640 and the camera at x 0, a global x of 320 gives (320 + 320)
// / 2 = 320, the unmoved centre, while 0 gives 160, the left edge of what is visible.
rt::Ref<BkPoint> BkPointer::getScreenPosition(BkCamera* camera, rt::Ref<BkPoint> point) const {
  camera = resolveCamera(camera);
  if (!point) point = BkPoint::get();
  if (!camera) return point->set(_globalScreenX, _globalScreenY), point;
  // The first term keeps the camera's centre fixed under zoom.
  point->set_x(((camera->zoom - camera->initialZoom) * (camera->width * 0.5) + (_globalScreenX - camera->x)) /
               camera->zoom);
  point->set_y(((camera->zoom - camera->initialZoom) * (camera->height * 0.5) + (_globalScreenY - camera->y)) /
               camera->zoom);
  return point;
}

// World position is screen position plus scroll: screen x 160 with scroll x 100 gives 260. Without
// a camera the scroll counts as 0.
rt::Ref<BkPoint> BkPointer::getWorldPosition(BkCamera* camera, rt::Ref<BkPoint> point) const {
  camera = resolveCamera(camera);
  if (!point) point = BkPoint::get();
  initStatics();
  getScreenPosition(camera, _cachedPoint);
  // The point may be the scratch point itself: read each coordinate first.
  const double scrollX = camera && camera->scroll ? camera->scroll->x() : 0;
  const double scrollY = camera && camera->scroll ? camera->scroll->y() : 0;
  point->set_x(_cachedPoint->x() + scrollX);
  point->set_y(_cachedPoint->y() + scrollY);
  return point;
}

// Measures from the camera's corner: at zoom 2 with the camera at x 0 and viewOffsetX 160, a
// global x of 320 gives 160 + 160 = 320.
rt::Ref<BkPoint> BkPointer::getPositionInCameraView(BkCamera* camera, rt::Ref<BkPoint> point) const {
  camera = resolveCamera(camera);
  if (!point) point = BkPoint::get();
  if (!camera) return point->set(_globalScreenX, _globalScreenY), point;
  point->set_x((_globalScreenX - camera->x) / camera->zoom + camera->viewOffsetX);
  point->set_y((_globalScreenY - camera->y) / camera->zoom + camera->viewOffsetY);
  return point;
}

rt::Ref<BkPoint> BkPointer::getPosition(rt::Ref<BkPoint> point) const {
  if (!point) point = BkPoint::get();
  point->set(x, y);
  return point;
}

bool BkPointer::overlaps(BkBasic* objectOrGroup, BkCamera* camera) const {
  if (!objectOrGroup) return false;
  if (BkTypedGroupBase* group = BkTypedGroupBase::resolveGroup(objectOrGroup)) {
    // Every existing member is visited; a member group is searched in turn.
    bool result = false;
    group->walk([&](BkBasic* member) {
      // Only members are checked for exists; an object passed in directly is tested regardless.
      if (member->exists && overlaps(member, camera)) result = true;
    });
    return result;
  }
  auto* object = dynamic_cast<BkObject*>(objectOrGroup);
  if (!object) return false;
  initStatics();
  // Uses the stored world x and y, so updatePositions must have run for the current position.
  getPosition(_cachedPoint);
  return object->overlapsPoint(_cachedPoint, true, camera);
}

// Takes the window scale out: platform x 300 at a scale of 1.5 becomes 200.
int32_t BkPointer::globalFromPlatformX(double platformX) { return toInt32(platformX / BkCamera::windowScaleX()); }
int32_t BkPointer::globalFromPlatformY(double platformY) { return toInt32(platformY / BkCamera::windowScaleY()); }

void BkPointer::setGlobalScreenPositionUnsafe(double newX, double newY) {
  _globalScreenX = globalFromPlatformX(newX);
  _globalScreenY = globalFromPlatformY(newY);
  updatePositions();
}

void BkPointer::updatePositions() {
  initStatics();
  BkCamera* camera = BkG::camera.get();
  getScreenPosition(camera, _cachedPoint);
  // Copied out now, because getWorldPosition below overwrites the scratch point.
  screenX = toInt32(_cachedPoint->x());
  screenY = toInt32(_cachedPoint->y());
  getWorldPosition(camera, _cachedPoint);
  x = toInt32(_cachedPoint->x());
  y = toInt32(_cachedPoint->y());
}

std::string BkPointer::toString() const { return BkDebugText().add("x", x).add("y", y).text(); }

}  // namespace brindlekit
