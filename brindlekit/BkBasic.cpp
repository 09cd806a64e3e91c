/*
 * Gives engine objects their default behaviour: life flags changed through virtual setters, so
 * overrides also see kill() and revive(), and a camera list that falls back to
 * BkCamera::defaultCameras while it is null.
 */
#include "brindlekit/BkBasic.h"

#include "brindlekit/BkCamera.h"

namespace brindlekit {

int32_t BkBasic::idEnumerator = 0;

BkBasic::BkBasic() : ID(idEnumerator++) {}

void BkBasic::destroy() {
  set_exists(false);
  _cameras = nullptr;
}

void BkBasic::kill() {
  set_alive(false);
  set_exists(false);
}

void BkBasic::revive() {
  set_alive(true);
  set_exists(true);
}

void BkBasic::update(double) {}
void BkBasic::draw() {}

bool BkBasic::set_visible(bool value) { return visible = value; }
bool BkBasic::set_active(bool value) { return active = value; }
bool BkBasic::set_exists(bool value) { return exists = value; }
bool BkBasic::set_alive(bool value) { return alive = value; }

// An own list that is empty counts as none here and yields the default list's first camera,
// whereas cameraList() returns the empty list itself.
rt::Ref<BkCamera> BkBasic::get_camera() const {
  const BkCameraListRef& list = (_cameras && !_cameras->empty()) ? _cameras : BkCamera::defaultCameras;
  if (!list || list->empty()) return nullptr;
  return list->front();
}

// Replaces entry 0 in place, so {A, B} becomes {camera, B} for every object sharing the list; with
// no list, a new one is made and the default stays untouched.
rt::Ref<BkCamera> BkBasic::set_camera(const rt::Ref<BkCamera>& camera) {
  if (!_cameras) {
    _cameras = std::make_shared<BkCameraList>(BkCameraList{camera});
  } else if (_cameras->empty()) {
    _cameras->push_back(camera);
  } else {
    (*_cameras)[0] = camera;
  }
  return camera;
}

BkCameraListRef BkBasic::get_cameras() const { return cameraList(); }

const BkCameraListRef& BkBasic::cameraList() const { return _cameras ? _cameras : BkCamera::defaultCameras; }


BkCameraListRef BkBasic::set_cameras(BkCameraListRef list) {
  // Null puts the object back on the default list.
  _cameras = std::move(list);
  return _cameras;
}

namespace {
const char* boolText(bool value) { return value ? "true" : "false"; }
}  // namespace

void BkBasic::prefetch(Pass, int32_t) const {}

std::string BkBasic::toString() const {
  return std::string("(active: ") + boolText(active) + " | visible: " + boolText(visible) +
         " | alive: " + boolText(alive) + " | exists: " + boolText(exists) + ")";
}

}  // namespace brindlekit
