#include "brindlekit/system/frontEnds/CameraFrontEnd.h"

#include <algorithm>
#include <memory>

#include "brindlekit/BkCamera.h"
#include "brindlekit/BkG.h"

namespace brindlekit {

CameraFrontEnd::CameraFrontEnd() : defaults(std::make_shared<BkCameraList>()) {
  BkCamera::defaultCameras = defaults;
}

rt::Ref<BkCamera> CameraFrontEnd::add(const rt::Ref<BkCamera>& camera, bool defaultDrawTarget) {
  if (!camera) return camera;
  list.push_back(camera);
  if (defaultDrawTarget) defaults->push_back(camera);
  camera->ID = static_cast<int32_t>(list.size()) - 1;
  return camera;
}

void CameraFrontEnd::remove(const rt::Ref<BkCamera>& camera, bool destroy) {
  if (!camera) return;
  auto eraseFrom = [&](BkCameraList& cameras) {
    cameras.erase(std::remove(cameras.begin(), cameras.end(), camera), cameras.end());
  };
  eraseFrom(list);
  eraseFrom(*defaults);
  if (destroy) camera->destroy();
}

void CameraFrontEnd::reset(rt::Ref<BkCamera> newCamera) {
  // Take the list out first: destroying a camera may run code that reads it.
  BkCameraList old;
  old.swap(list);
  defaults->clear();
  for (auto& camera : old) {
    if (camera) camera->destroy();
  }
  if (!newCamera) newCamera = rt::make<BkCamera>(0, 0, BkG::width, BkG::height);
  BkG::camera = add(newCamera, true);
  newCamera->ID = 0;
  BkCamera::defaultCameras = defaults;
}

void CameraFrontEnd::update(double elapsed) {
  // Index walk: a camera's update may add cameras.
  for (size_t i = 0; i < list.size(); ++i) {
    BkCamera* camera = list[i].get();
    if (camera && camera->exists && camera->active) camera->update(elapsed);
  }
}

void CameraFrontEnd::resize() {
  for (size_t i = 0; i < list.size(); ++i) {
    if (list[i]) list[i]->onResize();
  }
}

uint32_t CameraFrontEnd::get_bgColor() const { return BkG::camera ? BkG::camera->bgColor : 0xFF000000u; }

uint32_t CameraFrontEnd::set_bgColor(uint32_t color) {
  for (auto& camera : list) {
    if (camera) camera->bgColor = color;
  }
  return color;
}

}  // namespace brindlekit
